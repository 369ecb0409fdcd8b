#include <gtest/gtest.h>

#include "core/load_maxima.h"
#include "core/model_store.h"
#include "core/neighbours.h"

using namespace kelta;

// The largest absolute value of each component, never below the merge
// precision, and the largest force and moment vector lengths from 0.
TEST(LoadMaxima, LargestLoadsOfTheShownScheme) {
    ModelStore s;
    s.Settings.SetMergePrecision(0.01f);
    for (int i = 1; i <= 3; ++i)
        s.NewMesh(i, true);
    s.Counters.NN = 3;
    s.Mesh(1).ShownLoads = {3, -4, 0, 0, 0, 0.001f};
    s.Mesh(2).ShownLoads = {-5, 0, 0, 0, -2, 0};
    s.Mesh(3).ShownLoads = {0, 0, 0, 1, 0, 0};
    Neighbours::Defaults().Get<ComputeCommands>().UstawMaxMinForce(s);
    EXPECT_EQ(s.NodeValueMaxima, (std::array<float, 8>{5, 4, 0.01f, 1, 2, 0.01f, 5, 2}));
    // An empty mesh leaves the least values.
    s.Counters.NN = 0;
    UstawMaxMinForce(s);
    EXPECT_EQ(s.NodeValueMaxima, (std::array<float, 8>{0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0, 0}));
}
