#include <gtest/gtest.h>

#include "core/model_store.h"

using namespace kelta;

TEST(ModelStore, ResetLeavesEmptyStoreWithGroupAll) {
    ModelStore s;
    s.AddObject(KindPoint);
    s.Register.Count = 3;
    s.Inicjuj();
    EXPECT_EQ(s.Header.N, 0);
    EXPECT_EQ(s.Counters.NN, 0);
    EXPECT_EQ(s.Counters.NE, 0);
    EXPECT_EQ(s.Register.Count, 0);
    EXPECT_EQ(s.Register.GroupName(0), "ALL");
    EXPECT_EQ(s.Settings.MeshStale, 1);
}

TEST(ModelStore, NewDataGrowsByOneStepAndKeepsSectionOnReuse) {
    ModelStore s;
    s.NewData(1);
    EXPECT_EQ(s.Header.ObjectCapacity, 50000);
    EXPECT_EQ(s.Obj(1).Kind, 0);
    s.Obj(1).Section = 4;
    s.Obj(1).Material = 2;
    s.Obj(1).Kind = KindLine;
    s.NewData(1);
    EXPECT_EQ(s.Obj(1).Section, 4);
    EXPECT_EQ(s.Obj(1).Material, 2);
    EXPECT_EQ(s.Obj(1).Kind, 0);
}
