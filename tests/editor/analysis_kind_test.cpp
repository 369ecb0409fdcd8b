#include <gtest/gtest.h>

#include "editor/analysis_kind.h"

using namespace kelta;

TEST(AnalysisKind, ChangesAsATable) {
    struct Row {
        int before, kind;
        bool modal;
        const char *back, *to;
        int methods; // -1: the list is left as it is
        int modalShown; // -1 unchanged, 0 hidden, 1 shown
        bool central;
    } rows[] = {
        {0, 1, false, "", "Statyka nieliniowa", -1, -1, false},
        {1, 2, false, "Statyka nieliniowa", "Dynamika liniowa", 3, 1, false},
        // From linear to nonlinear dynamics the group goes back and comes again.
        {2, 3, true, "Dynamika liniowa", "Dynamika liniowa", 2, 0, true},
        {2, 3, false, "Dynamika liniowa", "Dynamika liniowa", 2, 0, false},
        {3, 4, false, "Dynamika liniowa", "Zagadnienie własne", -1, -1, false},
        {4, 5, false, "Zagadnienie własne", "Analiza spektralna", -1, -1, false},
        {5, 0, false, "Analiza spektralna", "", -1, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.before << " -> " << r.kind);
        const AnalysisKindChange c = AnalysisKindPlan(r.before, r.kind, r.modal, 0);
        EXPECT_EQ(c.BackToParameters, QString::fromUtf8(r.back));
        EXPECT_EQ(c.ToModel, QString::fromUtf8(r.to));
        EXPECT_EQ(c.ParametersPage, "Parametry");
        EXPECT_EQ(c.MethodItems ? int(c.MethodItems->size()) : -1, r.methods);
        EXPECT_EQ(c.ModalButtonShown ? int(*c.ModalButtonShown) : -1, r.modalShown);
        EXPECT_EQ(c.PressCentralDifferences, r.central);
    }
    const AnalysisKindChange en = AnalysisKindPlan(0, 2, false, 1);
    EXPECT_EQ(en.ToModel, "Linear dynamics");
    EXPECT_EQ(en.ParametersPage, "Parameters");
    EXPECT_EQ(*en.MethodItems, (QStringList{"C. Difference method", "Newmark's method", "Reduced method"}));
}
