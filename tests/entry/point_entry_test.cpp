// The point add: coordinates in both systems, the duplicate, the refusals and
// the offer to merge a new point into a straight line.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/model_file.h"
#include "entry/point_entry.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// The fields are texts, not numbers, because reading them is part of what is tested. Group and
// element type are defaults that a test may overwrite afterwards. The fixture has an At of its
// own: f.At(i) reads the coordinates of a stored point.
PointRequest At(const char* x, const char* y, const char* z = "0,0") {
    PointRequest r;
    r.Fields = {QString::fromUtf8(x), QString::fromUtf8(y), QString::fromUtf8(z)};
    r.Group = QStringLiteral("ALL");
    r.ElementType = QStringLiteral("BRAK");
    return r;
}

} // namespace

TEST(PointCoordinates, CylindricalEdgeCases) {
    const TPoint3D p = CylindricalToXYZ(2, 90, 1.5);
    EXPECT_NEAR(p.X, 0, 1e-6);
    EXPECT_NEAR(p.Y, 2, 1e-6);
    EXPECT_FLOAT_EQ(p.Z, 1.5f);
    struct Case {
        double x, y, R, a;
    };
    // The rows sit where a plain arctangent of y/x breaks down. With x = 0 the quotient has no
    // value, so 90 and 270 depend on the sign of y, and the origin is given the angle 0. (-1, 1)
    // and (1, -1) share the quotient -1, which alone means -45 degrees, yet must come out as 135
    // and 315.
    for (const Case& c : {Case{0, -3, 3, 270}, Case{-1, 1, std::sqrt(2.0), 135}, Case{1, -1, std::sqrt(2.0), 315},
                          Case{0, 0, 0, 0}, Case{0, 4, 4, 90}, Case{-2, 0, 2, 180}, Case{3, 0, 3, 0}}) {
        const auto [R, a] = XYZToCylindrical(c.x, c.y);
        EXPECT_NEAR(R, c.R, 1e-9) << c.x << " " << c.y;
        EXPECT_NEAR(a, c.a, 1e-6) << c.x << " " << c.y;
    }
}

TEST(PointCoordinates, RandomPointsBothWaysAgreeWithAtan2AndHypot) {
    // The fixed seed makes each run check the same points, so a failure can be repeated.
    std::mt19937 gen(35);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int k = 0; k < 2000; ++k) {
        const double x = u(gen), y = u(gen);
        const auto [R, a] = XYZToCylindrical(x, y);
        double expected = std::atan2(y, x) * 180 / M_PI;
        // atan2 answers between -180 and 180 degrees, while the angle here runs from 0 up to but
        // not including 360: (0, -3) gives -90, which becomes 270.
        if (expected < 0) expected += 360;
        EXPECT_NEAR(R, std::hypot(x, y), 1e-9);
        EXPECT_NEAR(a, expected, 1e-6);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
        const TPoint3D back = CylindricalToXYZ(R, a, 0);
        // The way back is allowed 1e-4 where R had 1e-9, because the point holds single precision:
        // near 100, neighbouring values lie about 8e-6 apart.
        EXPECT_NEAR(back.X, x, 1e-4);
        EXPECT_NEAR(back.Y, y, 1e-4);
    }
    // The window's conversion writes fixed texts of four decimals.
    const auto texts = ConvertCoordinates({"0,0", "-3,0", "7,25"}, true);
    // The lines below dereference the result, so the test has to stop here without one. With true
    // the conversion runs from X, Y to R and angle; the third text is only rewritten, 7,25 as
    // 7,2500. A single unreadable field, like the "x" below, leaves no result at all.
    ASSERT_TRUE(texts);
    EXPECT_EQ((*texts)[0], "3,0000");
    EXPECT_EQ((*texts)[1], "270,0000");
    EXPECT_EQ((*texts)[2], "7,2500");
    EXPECT_FALSE(ConvertCoordinates({"1,0", "x", "0"}, true));
}

TEST(PointAdd, AddsAPointInItsGroupAndRefusesADuplicate) {
    EntryFixture f;
    PointRequest rq = At("1,5", "-2", "0");
    rq.Group = QStringLiteral("Slupy");
    rq.ElementType = QStringLiteral("CONTACT");
    const PointResult r = DodajWezly(f.store, f.nb, rq);
    ASSERT_EQ(r.Outcome, PointOutcome::Added);
    EXPECT_EQ(r.Point, 1);
    EXPECT_EQ(r.Group, 1);
    const ModelObject& p = f.Obj(1);
    EXPECT_EQ(p.Kind, KindPoint);
    // A point lists itself: its first list holds one entry, its own number.
    EXPECT_EQ(p.Ref(1, 1), 1);
    EXPECT_EQ(p.Len(1), 1);
    // The request names only "Slupy", which becomes group 1; the point is expected in group 0 as
    // well.
    EXPECT_EQ(p.Groups, (SetofByte{0, 1}));
    EXPECT_EQ(p.ElementType, 21);
    EXPECT_EQ(p.Point, TPoint3D(1.5f, -2, 0));
    EXPECT_EQ(f.store.Undo.Position(), 2); // the empty model, then the add
    EXPECT_TRUE(f.store.UndoEnabled);

    // The same place again, within the merge precision.
    const PointResult again = DodajWezly(f.store, f.nb, At("1,5004", "-2", "0"));
    // 1,5004 is 0.0004 away from the stored 1.5, so places are compared with a tolerance and not
    // for equality.
    EXPECT_EQ(again.Outcome, PointOutcome::Exists);
    EXPECT_EQ(f.store.Header.N, 1);
    EXPECT_EQ(f.messages.texts.back(), "Punkt o tych współrzędnych już istnieje.");
    f.store.Language = 1;
    DodajWezly(f.store, f.nb, At("1,5", "-2", "0"));
    EXPECT_EQ(f.messages.texts.back(), "Point already exists.");
}

TEST(PointAdd, TextThatIsNoNumberIsRefused) {
    EntryFixture f;
    const StoreState before = StateOf(f.store);
    const PointResult r = DodajWezly(f.store, f.nb, At("1,0", "abc", ""));
    EXPECT_EQ(r.Outcome, PointOutcome::BadNumber);
    // The check does not stop at the first bad field, so the flags can mark both "abc" and the
    // empty text. An empty field is an error and does not stand for 0.
    EXPECT_EQ(r.BadFields, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(f.messages.texts.back(), "Błąd konwersji współrzędnych punktu!");
    EXPECT_EQ(StateOf(f.store), before);
}

TEST(PointAdd, CoordinatesBeyondTheModelFilesRangeAreRefusedNamingTheField) {
    // Beyond ±1e18 the saved model's extent would be infinite and the file
    // unreadable; single precision ends at 3.4e38.
    struct Case {
        const char* x;
        const char* y;
        bool cylindrical;
        std::array<bool, 3> bad;
        QString message;
    } const cases[] = {
        {"1e39",
         "0",
         false,
         {true, false, false},
         "Współrzędna X = 1e39 leży poza zakresem ±1e18: punktu nie dodano."},
        {"3,5e38", "0", false, {true, false, false}, "Współrzędna X = 3,5e38 leży poza zakresem ±1e18"},
        {"1e308", "-1e308", false, {true, true, false}, "Współrzędna X = 1e308 leży poza zakresem ±1e18"},
        {"0", "-1,0000001e18", false, {false, true, false}, "Współrzędna Y = -1,0000001e18 leży poza"},
        {"1e39", "45", true, {true, false, false}, "Współrzędna R = 1e39 leży poza zakresem ±1e18"},
        {"2", "1e308", true, {false, true, false}, "Współrzędna Alpha = 1e308 leży poza zakresem ±1e18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EntryFixture f;
        PointRequest rq = At(c.x, c.y, "0");
        rq.Cylindrical = c.cylindrical;
        // The model has no such group yet. If the add created it before checking the range, the
        // serialized bytes compared below would differ.
        rq.Group = QStringLiteral("Nowa");
        const QByteArray before = SerializeModel(f.store);
        const PointResult r = DodajWezly(f.store, f.nb, rq);
        EXPECT_EQ(r.Outcome, PointOutcome::OutOfRange);
        EXPECT_EQ(r.BadFields, c.bad);
        EXPECT_EQ(SerializeModel(f.store), before); // no point, no group, the extent as it was
        // Two bad fields still give one message: for 1e308 and -1e308 the flags mark X and Y, but
        // the text names X.
        ASSERT_EQ(f.messages.texts.size(), 1);
        EXPECT_TRUE(f.messages.texts[0].startsWith(c.message)) << f.messages.texts[0].toStdString();
    }
    // The bound itself is a coordinate the file keeps.
    EntryFixture f;
    f.store.Language = 1;
    ASSERT_EQ(DodajWezly(f.store, f.nb, At("1e18", "-1e18", "1e18")).Outcome, PointOutcome::Added);
    ModelFileContents back;
    // A false result means the file was read, so this is the success case.
    EXPECT_FALSE(ParseModelFile(SerializeModel(f.store), back));
    DodajWezly(f.store, f.nb, At("0", "0", "-2e18"));
    EXPECT_EQ(f.messages.texts.back(),
              "The coordinate Z = -2e18 is out of the range ±1e18: the point was not added.");
}

TEST(PointAdd, CylindricalFieldsGiveTheCartesianPoint) {
    EntryFixture f;
    PointRequest rq = At("2", "90", "3");
    rq.Cylindrical = true;
    ASSERT_EQ(DodajWezly(f.store, f.nb, rq).Outcome, PointOutcome::Added);
    EXPECT_NEAR(f.At(1).X, 0, 1e-6);
    EXPECT_NEAR(f.At(1).Y, 2, 1e-6);
    EXPECT_FLOAT_EQ(f.At(1).Z, 3);
}

// The merge offer, as a table: where the new point lies and what the user
// answers, against the questions asked and what became of the line.
TEST(PointAdd, MergeOffer) {
    struct Case {
        const char* name;
        const char* x;
        const char* y;
        std::vector<int32_t> answers;
        int questions;
        bool divided;
    };
    const Case cases[] = {
        {"middle, Yes", "1,0", "0,0", {mrYes}, 1, true},
        {"middle, No", "1,0", "0,0", {mrNo}, 1, false},
        {"middle, Yes to all", "0,5", "0,0", {mrYesToAll}, 1, true},
        {"at an end", "2,0", "0,0", {}, 1, false}, // only the duplicate's message
        {"beyond an end", "2,5", "0,0", {}, 0, false},
        {"off the line", "1,0", "0,01", {}, 0, false},
    };
    for (const Case& c : cases) {
        EntryFixture f;
        // Numbers follow the order of creation: the ends are 1 and 2, the line is 3 and an added
        // point becomes 4.
        const int a = f.b.Point(0, 0), b = f.b.Point(2, 0);
        const int line = f.b.Line({a, b}, 10);
        f.store.Undo.Take(f.store, 0);
        f.messages.answers.assign(c.answers.begin(), c.answers.end());
        const PointResult r = DodajWezly(f.store, f.nb, At(c.x, c.y));
        EXPECT_EQ(f.messages.texts.size(), size_t(c.questions)) << c.name;
        // The count includes the duplicate's message, so the row at the line's end has one text
        // that is no offer; its outcome Exists keeps it out of this comparison.
        if (c.questions && r.Outcome != PointOutcome::Exists) {
            EXPECT_EQ(f.messages.texts[0], "Punkt leży na linii nr 3. Czy scalić punkt z linią?");
        }
        EXPECT_EQ(r.MergedLine != 0, c.divided) << c.name;
        if (!c.divided) {
            if (r.Outcome == PointOutcome::Added) {
                EXPECT_EQ(f.store.Header.N, 4) << c.name;
            }
            continue;
        }
        // The line stays one object, a multiline of two halves through the point.
        EXPECT_EQ(f.Obj(line).Len(2), 2) << c.name;
        EXPECT_EQ(f.Obj(line).Ref(1, 2), r.Point) << c.name;
        // Six objects: the two ends, the line, the new point and the two halves.
        EXPECT_EQ(f.store.Header.N, 6) << c.name;
        EXPECT_GE(f.mesh.runs, 1) << c.name;
    }
}

TEST(PointAdd, ArcsAndMultilinesAreNeverOffered) {
    EntryFixture f;
    const int a = f.b.Point(-1, 0), c = f.b.Point(0, 0), e = f.b.Point(0, 1);
    // The centre (0, 0) is listed last, after the two ends, and the radius is 1.
    f.b.Line({a, e, c}, 8); // an arc through (-0.7071, 0.7071)
    const int p = f.b.Point(2, 0), q = f.b.Point(4, 0), r = f.b.Point(4, 2);
    const int l1 = f.b.Line({p, q}), l2 = f.b.Line({q, r});
    f.b.Multiline({l1, l2});
    // Over the arc and over the multiline's segment... the segment alone is
    // a straight line and is offered, the multiline never.
    ASSERT_EQ(DodajWezly(f.store, f.nb, At("-0,7071068", "0,7071068")).Outcome, PointOutcome::Added);
    EXPECT_TRUE(f.messages.texts.isEmpty());
    f.Answer({mrNo});
    DodajWezly(f.store, f.nb, At("3,0", "0,0"));
    ASSERT_EQ(f.messages.texts.size(), 1);
    // (3, 0) lies on l1 between x = 2 and 4, and on the multiline containing it. One question
    // naming l1 shows that the multiline was passed over.
    EXPECT_EQ(f.messages.texts[0], QStringLiteral("Punkt leży na linii nr %1. Czy scalić punkt z linią?").arg(l1));
}

TEST(PointAdd, NoToAllAsksOnceInEitherLanguage) {
    for (int language : {0, 1}) {
        EntryFixture f;
        f.store.Language = uint8_t(language);
        const int a = f.b.Point(0, 0), b = f.b.Point(2, 0), c = f.b.Point(0, -1), d = f.b.Point(2, 1);
        f.b.Line({a, b});
        f.b.Line({c, d}); // both pass through (1, 0)
        f.Answer({mrNoToAll});
        ASSERT_EQ(DodajWezly(f.store, f.nb, At("1", "0")).Outcome, PointOutcome::Added);
        ASSERT_EQ(f.messages.texts.size(), 1) << language;
        EXPECT_EQ(f.messages.buttons[0], mbYes | mbNo | mbCancel | mbNoToAll | mbYesToAll);
        if (language == 1) {
            EXPECT_EQ(f.messages.texts[0], "Point is located on line no. 5. Merge them?");
        }
        EXPECT_EQ(f.store.Header.N, 7);
    }
}

TEST(PointAdd, CancelLeavesTheModelAsItWasWithNothingToRedo) {
    EntryFixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(2, 0);
    f.b.Line({a, b}, 4);
    f.store.Obj(1).Selected = 1; // a click's selection, never snapshotted
    f.store.Undo.Take(f.store, 0);
    // Set after the snapshot was taken, so that snapshot cannot supply it; the state compared
    // below still has to contain it.
    f.store.Obj(2).Selected = 1;
    const StoreState before = StateOf(f.store);
    f.Answer({mrCancel});
    PointRequest rq = At("1", "0");
    rq.Group = QStringLiteral("Nowa");
    const PointResult r = DodajWezly(f.store, f.nb, rq);
    EXPECT_EQ(r.Outcome, PointOutcome::Cancelled);
    EXPECT_EQ(StateOf(f.store), before); // no point, no group, the selection as it was
    // Undoing the add would leave it available to redo. Both directions must be empty, as if the
    // add had never been started.
    EXPECT_FALSE(f.store.Undo.CanRedo());
    EXPECT_FALSE(f.store.Undo.CanUndo());
    EXPECT_TRUE(f.store.UndoEnabled);
}
