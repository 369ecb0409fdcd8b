// Copying, moving and mirroring the selected objects, checked against
// formulas written here: polar coordinates, rotation matrices, reflections.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "core/model_file.h"
#include "entry/copy_move.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// The requests carry angles in degrees, while std::polar, std::cos and std::sin take radians, so
// the expected values are scaled here: 33.5 * Rad is about 0.585.
constexpr double Rad = std::numbers::pi / 180.0;

// Each test builds a small model through b, selects sources, fills rq and runs one command on the
// store. Copies are then mostly looked up by position and not by number, so the tests depend
// little on the order in which a command creates objects.
struct CopyFixture : EntryFixture {
    CopyRequest rq;
    // Tests about grouping overwrite this name. Those that leave Repetitions and Transformation
    // alone rely on the request's initial values, which must give a single shifted copy.
    CopyFixture() { rq.TargetGroup = "ALL"; }
    // Adds to the selection and never clears it, so calls in a loop accumulate. Objects are
    // numbered from 1.
    void Select(std::initializer_list<int> objects) {
        for (int i : objects)
            store.Obj(i).Selected = 1;
    }
    // The increments stay text, as typed, because the commands do the conversion: a decimal comma
    // ("0,75" is 0.75), an exponent ("1e39") and a bad number ("x") all go through here.
    void Increments(const char* a, const char* b, const char* c) { rq.Increments = {a, b, c}; }
    CopyOutcome Copy() { return CopyCommand(store, nb, rq); }
    CopyOutcome Move() { return MoveCommand(store, nb, rq, {}); }
    // The point object within 1e-4 of p (lowest number); 0 none.
    int PointNear(double x, double y, double z) const {
        for (int i = 1; i <= store.Header.N; ++i) {
            const ModelObject& o = store.Obj(i);
            if (o.Kind == KindPoint && std::abs(o.Point.X - x) < 1e-4 && std::abs(o.Point.Y - y) < 1e-4 &&
                std::abs(o.Point.Z - z) < 1e-4)
                return i;
        }
        return 0;
    }
    // The comparison gives 0 or 1, which is added to the sum. Sources and copies are counted
    // together.
    int Count(int kind) const {
        int n = 0;
        for (int i = 1; i <= store.Header.N; ++i)
            n += store.Obj(i).Kind == kind;
        return n;
    }
    // The line on exactly the points a and b; 0 none.
    int LineOn(int a, int b) const {
        // Either direction counts as the same line. The length test comes first, so the two
        // references are read only when the list holds exactly two points.
        for (int i = 1; i <= store.Header.N; ++i) {
            const ModelObject& o = store.Obj(i);
            if (o.Kind == KindLine && o.Len(1) == 2 &&
                ((o.Ref(1, 1) == a && o.Ref(1, 2) == b) || (o.Ref(1, 1) == b && o.Ref(1, 2) == a)))
                return i;
        }
        return 0;
    }
};

TEST(CopyMove, CylindricalCopyPutsEachPointWherePolarCoordinatesSay) {
    CopyFixture f;
    // A fixed seed makes the run repeatable, so a failing point can be examined again.
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> u(-10, 10);
    std::vector<TPoint3D> p;
    for (int k = 0; k < 25; ++k) {
        const int i = f.b.Point(float(u(rng)), float(u(rng)), float(u(rng)));
        // The point is read back from the store, so the expected position starts from the rounded
        // float that the command sees and not from the double that was drawn.
        p.push_back(f.At(i));
        f.Select({i});
    }
    f.rq.Transformation = CopyCylinder;
    f.rq.Repetitions = 2;
    // For the cylinder the three fields are radius, angle in degrees and Z. Copy k gets k times
    // each increment, counted from the source: a point at (3, 4) has radius 5 and angle 53.13
    // degrees, so its second copy lies at radius 6.5 and angle 120.13 degrees.
    f.Increments("0,75", "33,5", "-1,25");
    const CopyOutcome out = f.Copy();
    ASSERT_TRUE(out.Done);
    // 25 points times 2 repetitions.
    EXPECT_EQ(out.Made, 50);
    for (const TPoint3D& q : p)
        for (int k = 1; k <= 2; ++k) {
            const double r = std::hypot(double(q.X), double(q.Y));
            const std::complex<double> c = std::polar(r + k * 0.75, std::atan2(q.Y, q.X) + k * 33.5 * Rad);
            EXPECT_NE(f.PointNear(c.real(), c.imag(), q.Z - k * 1.25), 0) << q.X << " " << q.Y << " k " << k;
        }
}

TEST(CopyMove, RotationAboutAPointMatchesARotationMatrixForEachAxis) {
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        CopyFixture f;
        const int c = f.b.Point(1, 2, 3);
        const int p = f.b.Point(4, -1, 2.5f);
        // Only p is selected. The centre c takes part through its number in RotationPoint and
        // needs no selection.
        f.Select({p});
        f.rq.Transformation = CopyRotation;
        f.rq.RotationPoint = c;
        f.rq.Repetitions = 2;
        f.rq.Increments = {"0,0", "0,0", "0,0"};
        // One angle is set per pass, so the result does not depend on the order in which turns
        // about several axes would be combined.
        f.rq.Increments[size_t(axis)] = "40";
        ASSERT_TRUE(f.Copy().Done);
        // The offset from the centre is (3, -3, -0.5). For the Z axis and k = 1 the matrix turns
        // it to about (4.226, -0.370, -0.5), and adding the centre gives (5.226, 1.630, 2.5).
        const double d[3] = {4 - 1, -1 - 2, 2.5 - 3};
        for (int k = 1; k <= 2; ++k) {
            const double t = k * 40 * Rad, cs = std::cos(t), sn = std::sin(t);
            // Right-handed turns about X, Y and Z.
            const double R[3][3][3] = {{{1, 0, 0}, {0, cs, -sn}, {0, sn, cs}},
                                       {{cs, 0, sn}, {0, 1, 0}, {-sn, 0, cs}},
                                       {{cs, -sn, 0}, {sn, cs, 0}, {0, 0, 1}}};
            double q[3];
            for (int i = 0; i < 3; ++i)
                q[i] = R[axis][i][0] * d[0] + R[axis][i][1] * d[1] + R[axis][i][2] * d[2];
            EXPECT_NE(f.PointNear(1 + q[0], 2 + q[1], 3 + q[2]), 0) << "k " << k;
        }
    }
}

TEST(CopyMove, MirrorsOfAPlaneModelAreReflections) {
    // A triangle of lines and a mirror point at (2, 5): the X picture
    // reflects about y = 5, the Y picture about x = 2, the Z picture about
    // z = 0 (one copy whatever the repetitions say).
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        CopyFixture f;
        f.b.Point(0, 0);
        f.b.Point(3, 0);
        f.b.Point(3, 1, 0.5f);
        f.b.Line({1, 2});
        f.b.Line({2, 3});
        f.b.Line({3, 1});
        const int m = f.b.Point(2, 5, 1);
        // Only the lines are selected; their end points must come along by themselves. That gives
        // three points and three lines, the 6 expected in Made, although Repetitions asks for 4.
        f.Select({4, 5, 6});
        f.rq.MirrorPoint = m;
        f.rq.Repetitions = 4;
        // The X and Y pictures are ordinary copies run with a request that MirrorRequest derives
        // from rq, while the Z picture has a command of its own.
        const CopyOutcome out = axis == 2 ? MirrorZCommand(f.store, f.nb, f.rq)
                                          : CopyCommand(f.store, f.nb, MirrorRequest(f.rq, axis));
        ASSERT_TRUE(out.Done);
        EXPECT_EQ(out.Made, 6);
        for (int i = 1; i <= 3; ++i) {
            const TPoint3D q = f.At(i);
            // A reflection about m maps v to 2m - v, hence 4 = 2 * 2, 10 = 2 * 5 and 2 = 2 * 1.
            // Point 3 at (3, 1, 0.5) goes to (3, 9, 1.5) in the X picture, to (1, 1, 1.5) in the Y
            // picture and to (3, 1, 1.5) in the Z picture.
            const double x = axis == 1 ? 4 - q.X : q.X;
            const double y = axis == 0 ? 10 - q.Y : q.Y;
            const double z = 2 - q.Z; // each of the three turns Z about the point's 1
            EXPECT_NE(f.PointNear(x, y, z), 0) << i;
        }
        EXPECT_EQ(f.rq.Increments[0], "0,0"); // the window's values are untouched
    }
}

TEST(CopyMove, ThreeCopiesOfALineGoToTheTargetGroupAtOneTwoAndThree) {
    CopyFixture f;
    f.b.Point(0, 0);
    f.b.Point(0, 2);
    f.b.Line({1, 2}, 4);
    f.Select({3});
    f.rq.TargetGroup = "KOPIE";
    f.rq.Repetitions = 3;
    f.Increments("1", "0,0", "0,0");
    ASSERT_TRUE(f.Copy().Done);
    // Each repetition adds two points and one line to the three source objects, 12 in all.
    EXPECT_EQ(f.store.Header.N, 3 + 3 * 3);
    ASSERT_EQ(f.store.Counters.GroupCount, 1);
    EXPECT_EQ(f.store.Register.GroupName(1), "KOPIE");
    for (int k = 1; k <= 3; ++k) {
        const int a = f.PointNear(k, 0, 0), b = f.PointNear(k, 2, 0);
        // Numbers above 3 show that the point found is a copy and not one of the sources.
        ASSERT_GT(a, 3);
        ASSERT_GT(b, 3);
        const int l = f.LineOn(a, b);
        ASSERT_NE(l, 0) << k;
        const ModelObject& o = f.Obj(l);
        EXPECT_TRUE(o.Groups.Contains(1) && o.Groups.Contains(0));
        EXPECT_TRUE(f.Obj(a).Groups.Contains(1));
        EXPECT_EQ(o.Divisions, 4);
        // A line's second list holds the line's own number. The copy must name itself there; a
        // list taken over unchanged would still say 3.
        EXPECT_EQ(o.Ref(2, 1), l);
        EXPECT_FALSE(o.Selected);
    }
    EXPECT_TRUE(f.Obj(3).Selected); // the selection stays on the source
    EXPECT_FALSE(f.Obj(3).Groups.Contains(1));
    // The mesh is run once for the whole command, not once per repetition.
    EXPECT_EQ(f.mesh.runs, 1);
}

TEST(CopyMove, ASharedPointIsCopiedOnceAndAZeroCopyMakesNothing) {
    CopyFixture f;
    f.b.Point(0, 0);
    f.b.Point(1, 0);
    f.b.Point(1, 1);
    f.b.Line({1, 2});
    f.b.Line({2, 3});
    f.Select({4, 5});
    f.Increments("0,0", "3", "0,0");
    ASSERT_TRUE(f.Copy().Done);
    // Both lines use point 2. Three source points and three copies make 6; copying the ends line
    // by line would make 7.
    EXPECT_EQ(f.Count(KindPoint), 6);
    EXPECT_EQ(f.Count(KindLine), 4);

    // Zero increments: the selected point is its own copy and joins the
    // target group; the line found as its own copy is left as it was.
    CopyFixture z;
    z.b.Point(0, 0);
    z.b.Point(1, 0);
    z.b.Line({1, 2});
    z.Select({1, 3});
    z.rq.TargetGroup = "G";
    const CopyOutcome out = z.Copy();
    EXPECT_TRUE(out.Done);
    // Done and Made are independent: a command can succeed without creating an object.
    EXPECT_EQ(out.Made, 0);
    EXPECT_TRUE(z.Obj(1).Groups.Contains(1));
    EXPECT_FALSE(z.Obj(3).Groups.Contains(1));
}

TEST(CopyMove, ThePointsFilterWithOnlyLinesSelectedMakesNothing) {
    CopyFixture f;
    f.b.Point(0, 0);
    f.b.Point(1, 0);
    f.b.Line({1, 2});
    f.Select({3});
    // Filter 1 lets only points through. Points 1 and 2 belong to the selected line but are not
    // selected themselves, so the filter does not bring them in.
    f.rq.Filter = 1;
    f.Increments("1", "0,0", "0,0");
    EXPECT_EQ(f.Copy().Made, 0);
    EXPECT_EQ(f.store.Header.N, 3);
}

TEST(CopyMove, RefusalsLeaveTheModelAsItWas) {
    struct Case {
        const char* name;
        int transformation;
        std::array<QString, 3> inc;
        int rotationPoint;
        QString source;
        QString message;
    };
    // In the first case point 2 has radius 1, and 1 - 1.5 = -0.5 is refused; point 3 would still
    // have 1.5. The other two cases have valid increments and fail on a number or a name that does
    // not exist in the model.
    const Case cases[] = {
        {"negative radius", CopyCylinder, {"-1,5", "10", "0,0"}, 0, "ALL",
         "Przyrost promienia daje ujemny promień punktu nr 2"},
        {"no such rotation point", CopyRotation, {"0,0", "0,0", "90"}, 99, "ALL", "Nie ma punktu o tym numerze!"},
        {"unknown source group", CopyXYZ, {"1", "0,0", "0,0"}, 0, "NIEMA", "Nazwa grupy, którą chcesz skopiować, jest niepoprawna!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        f.b.Point(0, 0);
        f.b.Point(1, 0);
        f.b.Point(3, 0);
        f.b.Line({1, 2});
        f.b.Line({2, 3});
        f.Select({4, 5});
        f.rq.Transformation = c.transformation;
        f.rq.Increments = c.inc;
        f.rq.RotationPoint = c.rotationPoint;
        f.rq.SourceGroup = c.source;
        // The target group is new, so the comparison of states also covers a group left behind by
        // a refused command.
        f.rq.TargetGroup = "NOWA";
        const StoreState before = StateOf(f.store);
        EXPECT_FALSE(f.Copy().Done);
        EXPECT_EQ(StateOf(f.store), before);
        ASSERT_EQ(f.messages.texts.size(), 1);
        EXPECT_EQ(f.messages.texts[0], c.message);
    }
}

// Coordinates beyond ±1e18 cannot be kept by the model file (its extent
// would become infinite and the saved file unreadable): an increment or a
// result beyond the range is refused, naming its field, before anything
// changes, and a result on the bound itself is taken.
TEST(CopyMove, IncrementsAndResultsBeyondTheCoordinateRangeAreRefused) {
    struct Case {
        const char* name;
        bool move;
        int transformation;
        std::array<QString, 3> inc;
        int repetitions;
        std::vector<TPoint3D> points; // point 1 selected; the rest for the turn or the mirror
        int centre;                   // the rotation or mirror point
        int badField;                 // -1: none marked (the mirror)
        QString message;              // its start
    };
    const TPoint3D origin{0, 0, 0};
    // Two checks are covered. An increment beyond the bound is refused by its own value, even an
    // angle of 1e308 that would leave the radius alone. An increment within the bound is refused
    // for its result: 2 * 6e17 = 1.2e18; the radius 1.8e18 at 20 degrees gives X of about 1.69e18;
    // the half turn and the mirror about -9e17 both take 9e17 to -2.7e18.
    const Case cases[] = {
        {"copy by 1e39",
         false,
         CopyXYZ,
         {"1e39", "0,0", "0,0"},
         1,
         {origin},
         0,
         0,
         "Przyrost dX = 1e39 leży poza zakresem ±1e18"},
        {"copy by 3e38 twice",
         false,
         CopyXYZ,
         {"0,0", "3e38", "0,0"},
         2,
         {origin},
         0,
         1,
         "Przyrost dY = 3e38 leży poza zakresem ±1e18"},
        {"copy by 6e17 twice",
         false,
         CopyXYZ,
         {"0,0", "0,0", "6e17"},
         2,
         {origin},
         0,
         2,
         "Przyrost dZ przenosi punkt nr 1 poza zakres współrzędnych ±1e18 (Z = "},
        {"cylinder R + 1e39",
         false,
         CopyCylinder,
         {"1e39", "0,0", "0,0"},
         1,
         {{1, 0, 0}},
         0,
         0,
         "Przyrost dR = 1e39 leży poza zakresem ±1e18"},
        {"cylinder angle 1e308",
         false,
         CopyCylinder,
         {"0,0", "1e308", "0,0"},
         1,
         {{1, 0, 0}},
         0,
         1,
         "Przyrost dAlpha = 1e308 leży poza zakresem ±1e18"},
        {"cylinder radius grown twice",
         false,
         CopyCylinder,
         {"9e17", "10", "0,0"},
         2,
         {{1, 0, 0}},
         0,
         0,
         "Przyrost dR przenosi punkt nr 1 poza zakres współrzędnych ±1e18 (X = "},
        {"turn about a far point",
         false,
         CopyRotation,
         {"0,0", "0,0", "180"},
         1,
         {{9e17f, 0, 0}, {-9e17f, 0, 0}},
         2,
         2,
         "Przyrost dfiZ przenosi punkt nr 1 poza zakres"},
        {"mirror about a far point",
         false,
         CopyMirrorZ,
         {"0,0", "0,0", "0,0"},
         1,
         {{0, 0, 9e17f}, {0, 0, -9e17f}},
         2,
         -1,
         "Punkt rzutu przenosi punkt nr 1 poza zakres"},
        {"move by 1e39",
         true,
         CopyXYZ,
         {"1e39", "0,0", "0,0"},
         1,
         {origin},
         0,
         0,
         "Przyrost dX = 1e39 leży poza zakresem ±1e18"},
        {"move by 6e17 twice",
         true,
         CopyXYZ,
         {"6e17", "0,0", "0,0"},
         2,
         {origin},
         0,
         0,
         "Przyrost dX przenosi punkt nr 1 poza zakres współrzędnych ±1e18 (X = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        for (const TPoint3D& p : c.points)
            f.b.Point(p.X, p.Y, p.Z);
        f.Select({1});
        // With merging and mesh changes switched off, the comparison below concerns the command
        // alone and not its follow-up work.
        f.store.Options.MergeOverlapping = false;
        f.store.Options.ModifyMesh = false;
        // CopyMirrorZ serves in the table as a marker that selects MirrorZCommand below; the
        // request itself then carries CopyXYZ.
        f.rq.Transformation = c.transformation == CopyMirrorZ ? CopyXYZ : c.transformation;
        f.rq.Increments = c.inc;
        f.rq.Repetitions = c.repetitions;
        // One table column fills both fields, since no case uses both points. It is 0 where the
        // transformation needs no centre.
        f.rq.RotationPoint = f.rq.MirrorPoint = c.centre;
        f.rq.TargetGroup = "NOWA";
        const QByteArray before = SerializeModel(f.store);
        const CopyOutcome out = c.move                            ? f.Move()
                                : c.transformation == CopyMirrorZ ? MirrorZCommand(f.store, f.nb, f.rq)
                                                                  : f.Copy();
        EXPECT_FALSE(out.Done);
        EXPECT_EQ(SerializeModel(f.store), before); // no point, no group, the extent as it was
        // Exactly the named field must be marked. With badField -1 no k matches, so all three
        // marks must be clear.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.BadIncrement[size_t(k)], k == c.badField) << k;
        ASSERT_EQ(f.messages.texts.size(), 1);
        // Only the start is compared, because the texts about a result go on with a formatted
        // coordinate.
        EXPECT_TRUE(f.messages.texts[0].startsWith(c.message)) << f.messages.texts[0].toStdString();
    }

    // On the bound itself the copy is made, and the model still saves and reads.
    CopyFixture f;
    f.b.Point(0, 0);
    f.Select({1});
    // Two steps of 5e17 land exactly on 1e18 in X and on -1e18 in Y. Point 2 is the first copy and
    // point 3 the second, which is the one checked.
    f.Increments("5e17", "-5e17", "0,0");
    f.rq.Repetitions = 2;
    ASSERT_TRUE(f.Copy().Done);
    EXPECT_FLOAT_EQ(f.At(3).X, 1e18f);
    ModelFileContents back;
    // ParseModelFile returns a value that tests false when the reading succeeds.
    EXPECT_FALSE(ParseModelFile(SerializeModel(f.store), back));
    // The message in English.
    f.store.Language = 1;
    // Point 1 is still selected after the copy, so the move gets as far as checking the increment
    // and does not stop at an empty selection.
    f.Increments("1e39", "0,0", "0,0");
    EXPECT_FALSE(f.Move().Done);
    EXPECT_EQ(f.messages.texts.back(),
              "The increment dX = 1e39 is out of the range ±1e18: nothing was changed.");
}

TEST(CopyMove, ATypedTargetGroupIsMadeBeforeABadNumberIsRefused) {
    CopyFixture f;
    f.b.Point(0, 0);
    f.Select({1});
    f.rq.TargetGroup = "NOWA";
    f.Increments("1", "x", "0,0");
    // The order matters here: the group is created before the numbers are converted, so it
    // outlives this refusal. In the range test above the numbers convert, and a refusal leaves no
    // group.
    const CopyOutcome out = f.Copy();
    EXPECT_FALSE(out.Done);
    EXPECT_EQ(out.BadIncrement, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(f.store.Header.N, 1);
    EXPECT_EQ(f.store.Counters.GroupCount, 1);
    EXPECT_EQ(f.store.Register.GroupName(1), "NOWA");
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_EQ(f.messages.texts[0], "Błąd konwersji przyrostów współrzędnych grupy!");
}

TEST(CopyMove, APartThatDoesNotMapPutsTheModelBack) {
    // A surface whose side list names a point: nothing of the copy stays,
    // not even its new target group.
    CopyFixture f;
    f.b.Point(0, 0);
    f.b.Point(1, 0);
    f.b.Point(1, 1);
    f.b.Line({1, 2});
    f.b.Line({2, 3});
    f.b.Line({3, 1});
    f.b.Surface({1, 2, 3}, {4, 5, 3});
    f.Select({7});
    f.rq.TargetGroup = "NOWA";
    f.Increments("0,0", "0,0", "2");
    // Taken after the selection and the request are set, so any difference afterwards comes from
    // the copy command.
    const StoreState before = StateOf(f.store);
    EXPECT_FALSE(f.Copy().Done);
    EXPECT_EQ(StateOf(f.store), before);
    ASSERT_EQ(f.messages.texts.size(), 1);
    EXPECT_EQ(f.messages.texts[0], "Błąd we wprowadzonych danych !!!");
}

TEST(CopyMove, ASolidIsCopiedWithItsFacesEdgesAndPoints) {
    CopyFixture f;
    // A tetrahedron: points 1..4, edges 5..10, faces 11..14, solid 15.
    f.b.Point(0, 0, 0);
    f.b.Point(1, 0, 0);
    f.b.Point(0, 1, 0);
    f.b.Point(0, 0, 1);
    f.b.Line({1, 2});
    f.b.Line({2, 3});
    f.b.Line({3, 1});
    f.b.Line({1, 4});
    f.b.Line({2, 4});
    f.b.Line({3, 4});
    f.b.Surface({1, 2, 3}, {5, 6, 7});
    f.b.Surface({1, 2, 4}, {5, 9, 8});
    f.b.Surface({2, 3, 4}, {6, 10, 9});
    f.b.Surface({3, 1, 4}, {7, 8, 10});
    // The lists are points, edges and faces in that order, read back below as Ref lists 1, 2 and
    // 3; list 4 holds the solid's own number.
    f.b.Solid({1, 2, 3, 4}, {5, 6, 7, 8, 9, 10}, {11, 12, 13, 14});
    f.Select({15});
    f.Increments("0,0", "0,0", "5");
    ASSERT_TRUE(f.Copy().Done);
    EXPECT_EQ(f.Count(KindPoint), 8);
    EXPECT_EQ(f.Count(KindLine), 12);
    EXPECT_EQ(f.Count(KindSurface), 8);
    EXPECT_EQ(f.Count(KindSolid), 2);
    // The solid is created after the parts it refers to, so it is the last object.
    const ModelObject& s = f.Obj(f.store.Header.N);
    ASSERT_EQ(s.Kind, KindSolid);
    EXPECT_EQ(s.Ref(4, 1), f.store.Header.N);
    for (int k = 1; k <= 4; ++k) {
        // The copy keeps the order of the point list, so entry k corresponds to source point k.
        const TPoint3D was = f.At(k), now = f.At(s.Ref(1, k));
        EXPECT_FLOAT_EQ(now.Z, was.Z + 5);
        EXPECT_EQ(f.Obj(s.Ref(3, k)).Kind, KindSurface);
        // The source objects end at 15. A higher number shows that the new solid refers to copied
        // parts and not to those of the source.
        EXPECT_GT(s.Ref(3, k), 15);
    }
    for (int k = 1; k <= 6; ++k)
        EXPECT_GT(s.Ref(2, k), 15);
}

TEST(CopyMove, TheCopyCarriesTheRegisterGroupsTheOptionsChoose) {
    // Loads only: the copy takes the load entry and neither the material
    // entry nor the element type, section and material.
    CopyFixture f;
    f.b.Point(0, 0);
    f.b.Point(1, 0);
    const int l = f.b.Line({1, 2}, 1, 5);
    // Appends an entry of the given group to the register and attaches it to the line. Entries are
    // numbered from 1 but object sets hold the number less one, hence n - 1 here and in the checks
    // below.
    auto entry = [&](int group) {
        const int n = ++f.store.Register.Count;
        f.store.Register.Entry(n).Group = uint8_t(group);
        f.store.Register.Entry(n).Kind = 1;
        f.store.Obj(l).Registers.Include(n - 1);
        return n;
    };
    const int material = entry(1), load = entry(3), support = entry(4);
    // Section, material and the element type 5 are non-zero on the source, so the zeros expected
    // in the copy show that they were left out.
    f.store.Obj(l).Section = 2;
    f.store.Obj(l).Material = 1;
    f.store.Options.AppendParameters = false;
    f.store.Options.AppendLoads = true;
    f.Select({l});
    f.Increments("0,0", "1", "0,0");
    ASSERT_TRUE(f.Copy().Done);
    const ModelObject& c = f.Obj(f.store.Header.N);
    ASSERT_EQ(c.Kind, KindLine);
    EXPECT_TRUE(c.Registers.Contains(load - 1));
    EXPECT_FALSE(c.Registers.Contains(material - 1));
    EXPECT_FALSE(c.Registers.Contains(support - 1));
    EXPECT_EQ(c.ElementType, 0);
    EXPECT_EQ(c.Section, 0);
    EXPECT_EQ(c.Material, 0);
}

TEST(CopyMove, TheMoveShiftsThePointsOfTheObjectsThatTakePartAndGroupsThem) {
    CopyFixture f;
    f.b.Point(0, 0);
    f.b.Point(1, 0);
    f.b.Point(5, 5);
    f.b.Line({1, 2});
    f.store.Options.MergeOverlapping = false;
    f.store.Options.ModifyMesh = false;
    f.Select({3, 4});
    // Group A is entered by hand as number 1, so the move has to create B as number 2.
    f.store.Counters.GroupCount = 1;
    f.store.Register.GroupName(1) = "A";
    f.store.Obj(4).Groups.Include(1);
    f.rq.SourceGroup = "A"; // point 3, though selected, is not in A
    f.rq.TargetGroup = "B";
    f.rq.Repetitions = 2;
    f.Increments("1", "0,0", "0,0");
    ASSERT_TRUE(f.Move().Done);
    EXPECT_FLOAT_EQ(f.At(1).X, 2);
    EXPECT_FLOAT_EQ(f.At(2).X, 3);
    EXPECT_FLOAT_EQ(f.At(3).X, 5);
    EXPECT_EQ(f.store.Header.N, 4);
    for (int i : {1, 2, 4})
        EXPECT_TRUE(f.Obj(i).Groups.Contains(2)) << i;
    EXPECT_FALSE(f.Obj(3).Groups.Contains(2));
    EXPECT_GE(f.store.Header.ExtentMax.X, 3);
}

TEST(CopyMove, NothingSelectedIsRefusedWithItsMessage) {
    CopyFixture f;
    f.b.Point(0, 0);
    EXPECT_FALSE(f.Copy().Done);
    EXPECT_FALSE(f.Move().Done);
    // Each refused command gives exactly one message. A point exists but is not selected, so it is
    // the empty selection that is refused and not an empty model.
    ASSERT_EQ(f.messages.texts.size(), 2);
    EXPECT_EQ(f.messages.texts[0], "Nie zaznaczyłeś obiektów do kopiowania !");
    EXPECT_EQ(f.store.Header.N, 1);
}

} // namespace
