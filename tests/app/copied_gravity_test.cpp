// The gravity entry of scheme 1 attached in the command window while scheme
// 2 is shown: the attach makes one copy for scheme 2 for each line. With
// "Grawitacja dla całej konstrukcji" (on at start) "Gen. MES" gives the
// frame's weight once in each scheme: the nodal loads sum to the unit
// weight x the section area x the length of the bars x the entry's value,
// worked out here from the frame's geometry.

#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

TEST(CopiedGravity, TheWeightActsOnceInEachSchemeWhateverTheCopies) {
    Program p("Rama");
    ModelStore& store = p.store;
    store.Units.Model3D = 1;
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
    Entry(store, 3, 4, {"G", "1", "-1", "z"});
    Entry(store, 3, 1, {"Q", "2", "-5", "z"}); // scheme 2 exists, its load attached to nothing
    p.Show();
    ASSERT_TRUE(store.Options.GravityWholeStructure);
    p.Points({{0, 0}, {0, 3}, {4, 3}, {4, 0}});
    p.Lines({{1, 2}, {2, 3}, {3, 4}}, false, 4, "Stal", "Rura");
    ASSERT_EQ(store.Header.N, 7);

    p.OpenAndCloseRegister();
    p.PickScheme(2);
    p.OpenAttachCommand();
    p.SelectAll(2);
    p.Attach(p.windows.Entry->Form7->BitBtn6, "G");
    int copies = 0;
    for (int n = 1; n <= store.Register.Count; ++n)
        copies += store.Register.Entry(n).Cells[0] == "G.2";
    ASSERT_EQ(copies, 3); // one for each line

    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_EQ(store.MeshErrorFlag, 0) << p.answers.texts.join('|').toStdString();
    ASSERT_GE(store.Counters.NLS, 2);

    const double length = 3 + 4 + 3, weight = 78.5 * 0.01 * length * 1;
    for (int scheme = 1; scheme <= 2; ++scheme) {
        SCOPED_TRACE(scheme);
        double f[3] = {0, 0, 0};
        for (int n = 1; n <= store.Counters.NN; ++n)
            for (int c = 0; c < 3; ++c) {
                const SchemeLoadStore& loads = store.Mesh(n).SchemeLoads;
                const size_t k = size_t(scheme - 1) * 6 + size_t(c);
                if (k < loads.size()) f[c] += loads[k];
            }
        EXPECT_NEAR(f[0], 0, 1e-9);
        EXPECT_NEAR(f[1], 0, 1e-9);
        EXPECT_NEAR(f[2], -weight, 1e-5 * weight);
    }
}
