// The model a save writes while the store holds what a view made of it, and
// the digest the modified mark is measured by.

#include <gtest/gtest.h>

#include <functional>

#include "core/model_file.h"
#include "core/model_store.h"
#include "model_builder.h"

using namespace kelta;

namespace {

// A beam of two points with a material entry and a load, and a label.
void Beam(ModelStore& s) {
    test::ModelBuilder b(s);
    b.Line({b.Point(0, 0), b.Point(4, 0)}, 4);
    s.Register.Count = 2;
    s.Register.Entry(1).Group = 1;
    s.Register.Entry(1).Kind = 1;
    s.Register.Entry(1).Cells[0] = QStringLiteral("Stal");
    s.Register.Entry(2).Group = 3;
    s.Register.Entry(2).Kind = 1;
    s.Register.Entry(2).Cells = {"F", "1", "-10", "y"};
    s.Header.SchemeCount = 1;
    ViewAnnotation& a = NewWymiaryImage(s.Annotations);
    a.Kind = 5;
    a.Item1 = 3;
    a.Text = QStringLiteral("n = 23,825 %");
}

TEST(BuiltModel, WhatAViewMakesOfTheModelIsNeverWritten) {
    ModelStore s;
    Beam(s);
    const QByteArray built = SerializeModel(s);
    MarkModelSaved(s);
    HoldBuiltModel(s);
    // What a computed model and its envelopes put in the store's place.
    s.Register.Count = 0;
    s.Counters.GroupCount = 1;
    s.Register.GroupName(1) = QStringLiteral("Reactions-Sys");
    s.Header.SchemeCount = 3;
    s.Obj(3).Registers.Include(1);
    HoldBuiltModel(s); // a second hold keeps the model built
    EXPECT_EQ(SerializeModel(s), built);
    EXPECT_FALSE(ModelDiffersFromSaved(s));

    // The description, the labels and the units are the user's in every
    // view (the plane model's question makes the model 3D while the mesh
    // is shown).
    s.Description = QStringLiteral("Belka");
    s.Language = 1;
    s.Units.Model3D = 1;
    s.Units.LengthUnit = 0;
    ModelStore expected;
    Beam(expected);
    expected.Description = QStringLiteral("Belka");
    expected.Language = 1;
    expected.Units.Model3D = 1;
    expected.Units.LengthUnit = 0;
    EXPECT_EQ(SerializeModel(s), SerializeModel(expected));

    // Back to the model: the store's own content is written again.
    ReleaseBuiltModel(s);
    const QByteArray own = SerializeModel(s);
    EXPECT_EQ(uint8_t(own[8]), 3);  // the scheme count, the third word
    EXPECT_EQ(uint8_t(own[16]), 0); // the register count, the fifth
}

TEST(BuiltModel, TheMarkSeesTheModelNotTheView) {
    struct Case {
        const char* change;
        std::function<void(ModelStore&)> apply;
        bool differs;
    };
    const Case cases[] = {
        {"nothing", [](ModelStore&) {}, false},
        {"the language", [](ModelStore& s) { s.Language = 1; }, false},
        {"the view fitted",
         [](ModelStore& s) {
             s.Header.ExtentMax = {9, 9, 9};
             s.Header.FittedScale = 17;
         },
         false},
        {"a label pinned",
         [](ModelStore& s) {
             const ViewAnnotation copy = s.Annotations[0];
             NewWymiaryImage(s.Annotations) = copy;
         },
         true},
        {"a label's text", [](ModelStore& s) { s.Annotations[0].Text = QStringLiteral("n = 1 %"); }, true},
        {"the description", [](ModelStore& s) { s.Description = QStringLiteral("x"); }, true},
        {"a register cell", [](ModelStore& s) { s.Register.Entry(2).Cells[2] = QStringLiteral("-12"); },
         true},
        {"an object's divisions", [](ModelStore& s) { s.Obj(3).Divisions = 5; }, true},
        {"the units", [](ModelStore& s) { s.Units.ForceUnit = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ModelStore s;
        Beam(s);
        MarkModelSaved(s);
        c.apply(s);
        EXPECT_EQ(ModelDiffersFromSaved(s), c.differs);
    }
}

} // namespace
