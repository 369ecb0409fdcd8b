#include <gtest/gtest.h>

#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "entry/annotations.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

ViewAnnotation Record(uint8_t kind, int item1, int item2, uint8_t modelView = 1) {
    ViewAnnotation a;
    a.Kind = kind;
    a.Item1 = item1;
    a.Item2 = item2;
    a.ModelView = modelView;
    return a;
}

std::vector<int> Firsts(const ModelStore& s) {
    std::vector<int> out;
    for (const ViewAnnotation& a : s.Annotations)
        out.push_back(a.Item1);
    return out;
}

TEST(AnnotationList, DeletingTheNewestAndByKinds) {
    ModelStore s;
    EXPECT_FALSE(DeleteNewestAnnotation(s)); // an empty list: nothing to repaint

    // A kind 2 made in the model view, a kind 3 made in the results view and
    // a kind 5: only the kind 2 stays.
    s.Annotations = {Record(5, 1, 1), Record(3, 2, 2, 0), Record(2, 3, 3)};
    DeleteAnnotationKinds(s, SetofByte{0, 5, 6, 7});
    EXPECT_EQ(Firsts(s), std::vector<int>{3});

    // The head and the next two go: the first kept record becomes the head,
    // the others keep their order.
    s.Annotations = {Record(0, 1, 1), Record(6, 2, 2), Record(7, 3, 3),
                     Record(4, 4, 4), Record(1, 5, 5), Record(5, 6, 6)};
    DeleteAnnotationKinds(s, SetofByte{0, 5, 6, 7});
    EXPECT_EQ(Firsts(s), (std::vector<int>{4, 5}));

    EXPECT_TRUE(DeleteNewestAnnotation(s));
    EXPECT_EQ(Firsts(s), std::vector<int>{5});
    ClearAnnotations(s);
    EXPECT_TRUE(s.Annotations.empty());
}

void ExpectSame(const ViewAnnotation& a, const ViewAnnotation& b) {
    EXPECT_EQ(a.Item1, b.Item1);
    EXPECT_EQ(a.Item2, b.Item2);
    EXPECT_EQ(a.LabelX, b.LabelX);
    EXPECT_EQ(a.LabelY, b.LabelY);
    EXPECT_EQ(a.A, b.A);
    EXPECT_EQ(a.B, b.B);
    EXPECT_EQ(a.C, b.C);
    EXPECT_EQ(a.D, b.D);
    EXPECT_EQ(a.Follow, b.Follow);
    EXPECT_EQ(a.ModelView, b.ModelView);
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.FontStyle, b.FontStyle);
    EXPECT_EQ(a.Colour, b.Colour);
    EXPECT_EQ(a.FontHeight, b.FontHeight);
    EXPECT_EQ(a.FontCharset, b.FontCharset);
}

// Saving and opening keeps the list as it was, newest first, with every
// field; a record without references is never written, so the records after
// it are not lost.
TEST(AnnotationList, SaveAndOpenKeepOrderAndFields) {
    ModelStore s;
    ViewAnnotation a = Record(2, 1, 2), b = Record(5, -3, 7, 0), c = Record(6, 0, -9);
    a.LabelX = 40;
    a.LabelY = -5;
    a.A = {0, 0.5f, 1};
    a.B = {2, 0, 1};
    a.C = {0, -1, 1};
    a.D = {2, -1, 1};
    a.Follow = 1;
    a.Text = QStringLiteral(" Lx = 2,0 m");
    a.FontStyle = 0x0F;
    a.Colour = 0x00123456;
    a.FontHeight = -24;
    a.FontCharset = 238;
    b.Text = QStringLiteral("$1σx = 12,5 MPa"); // the letter is not in the code page
    b.Colour = 0x0000FF00;
    b.FontHeight = 13;
    c.Text = QStringLiteral("Wpisz Tytuł żółw");
    s.Annotations = {a, b, Record(0, 0, 0), c};

    ModelFileContents read;
    ASSERT_FALSE(ParseModelFile(SerializeModel(s), read));
    ASSERT_EQ(read.Annotations.size(), 3u);
    ExpectSame(read.Annotations[0], a);
    b.Text = QStringLiteral("$1?x = 12,5 MPa");
    ExpectSame(read.Annotations[1], b);
    ExpectSame(read.Annotations[2], c);
}

TEST(AnnotationTexts, GreekPrefixes) {
    const struct {
        const char16_t* text;
        const char16_t* stored;
    } cases[] = {
        {u"σx = 1", u"$1σx = 1"},
        {u"τxy", u"$2τxy"},
        {u"εz", u"$3εz"},
        {u"γ", u"$4γ"},
        {u"δ = 2 mm", u"$5δ = 2 mm"},
        {u"φz", u"$6φz"},
        {u"Lx = 3", u"Lx = 3"},
        {u"xσ", u"xσ"},
        {u"", u""},
    };
    for (const auto& k : cases) {
        const QString text = QString::fromUtf16(k.text);
        EXPECT_EQ(WithGreekPrefix(text), QString::fromUtf16(k.stored)) << text.toStdString();
        EXPECT_EQ(WithGreekLetter(WithGreekPrefix(text)), text);
    }
    // The prefix counts towards the 80 characters.
    const QString longText = QStringLiteral("σ") + QString(100, QLatin1Char('a'));
    EXPECT_EQ(WithGreekPrefix(longText), (QStringLiteral("$1") + longText).left(80));
    EXPECT_EQ(WithGreekPrefix(QString(90, QLatin1Char('b'))).size(), 80);
}

TEST(AnnotationTexts, CommitByAnnotationNumber) {
    ModelStore s;
    s.Counters.NE = 10;
    s.Annotations = {Record(5, 1, 1), Record(6, 2, 2), Record(2, 3, 3)};
    // -(NE + k) names annotation k from the head.
    EXPECT_TRUE(CommitAnnotationText(s, -12, QStringLiteral("$1 edited") + QString(90, QLatin1Char('x'))));
    EXPECT_EQ(s.Annotations[1].Text.size(), 80);
    EXPECT_TRUE(s.Annotations[1].Text.startsWith(QStringLiteral("$1 edited"))); // taken as typed
    // A Greek letter typed would be lost by the file's code page: refused.
    EXPECT_FALSE(CommitAnnotationText(s, -12, QStringLiteral("σ edited")));
    EXPECT_TRUE(s.Annotations[1].Text.startsWith(QStringLiteral("$1 edited")));
    for (int number : {-14, -10, -3, 0, 5})
        EXPECT_FALSE(CommitAnnotationText(s, number, QStringLiteral("x"))) << number;
    EXPECT_TRUE(s.Annotations[0].Text.isEmpty() && s.Annotations[2].Text.isEmpty());
}

// 200 x 200 pixels at 10 pixels a unit; model (0, 0) shows at (50, 150).
struct SnapFixture : ::testing::Test {
    ModelStore store;
    ViewState view{store};
    SnapFixture() {
        store.Header.ExtentMin = {0, 0, 0};
        store.Header.ExtentMax = {10, 10, 0};
        store.Header.Scale = 10;
        view.SetSize(200, 200);
    }
    QPoint Pixel(TPoint3D p) const {
        QPoint s;
        view.XYZ(p, s);
        return s;
    }
    ViewAnnotation Line(uint8_t kind, TPoint3D c, TPoint3D d) {
        ViewAnnotation a = Record(kind, 1, 2);
        a.C = c;
        a.D = d;
        a.LabelX = 100;
        a.LabelY = 100;
        return a;
    }
};

TEST_F(SnapFixture, EndsSnapWithinFivePixelsToDimensionLinesOnly) {
    const struct {
        const char* what;
        float gap;     // model units between the dragged start and the old line's end
        uint8_t older; // kind of the older record
        bool snaps;
    } cases[] = {
        {"4 pixels apart", 0.4f, 2, true},
        {"5 pixels apart", 0.5f, 2, false},
        {"a label's zero ends do not attract", 0.4f, 5, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The old line ends at (2, -1); the dragged kind 2 starts k.gap to the
        // right of it, half a unit lower.
        ViewAnnotation old = Line(k.older, {0, -1, 0}, {2, -1, 0});
        if (k.older == 5) old = Line(5, {}, {}); // its ends at the origin
        const TPoint3D start = k.older == 5 ? TPoint3D{k.gap, 0, 0} : TPoint3D{2 + k.gap, -1, 0};
        store.Annotations = {Line(2, start, {start.X + 3, start.Y - 0.5f, 0}), old};
        const std::optional<QPoint> hit = SnapDimensionEnds(store, view);
        ASSERT_EQ(hit.has_value(), k.snaps);
        const ViewAnnotation& h = store.Annotations[0];
        if (!k.snaps) {
            EXPECT_EQ(h.C, start);
            continue;
        }
        EXPECT_EQ(*hit, Pixel({2, -1, 0}));
        EXPECT_EQ(h.C, TPoint3D(2, -1, 0));
        EXPECT_EQ(h.D.Y, -1); // the other end takes the matched end's Y
        // The line's middle moved from y = -1.25 to -1; the text follows it
        // along the screen's Y.
        EXPECT_EQ(h.LabelX, 100);
        EXPECT_EQ(h.LabelY, 100 - (Pixel({0, -1.25f, 0}).y() - Pixel({0, -1, 0}).y()));
    }
}

TEST(AnnotationPress, ValueLineKindsByMode) {
    EXPECT_FALSE(ValueLineKind(PokazOdl, 1));
    const struct {
        uint8_t mode;
        int line;
        uint8_t kind;
    } cases[] = {{PokazOdl, 2, 2}, {PokazOdl, 3, 3}, {PokazOdl, 4, 4},   {PokazOdl, 5, 0}, {PokazOdl, 6, 0},
                 {PokazVol, 1, 5}, {PokazVol, 6, 5}, {PokazDispl, 3, 7}, {Zoom, 2, 0},     {Select, 1, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(ValueLineKind(k.mode, k.line), k.kind) << int(k.mode) << " " << k.line;
}

TEST(AnnotationPress, DimensionLineBelowTheModel) {
    ModelStore s;
    s.Settings.ModelView = 1;
    s.Header.ExtentMin = {-1, 2, 0};
    s.Header.ExtentMax = {5, 6, 3};
    for (TPoint3D p : {TPoint3D{0, 3, 0}, TPoint3D{4, 5, 2}}) {
        const int i = ++s.Header.N;
        s.NewData(i);
        s.Obj(i).Kind = KindPoint;
        s.Obj(i).Point = p;
    }
    s.Appearance.Fonts[3].Size = 12;
    StartValueLabel(s, 2, QStringLiteral(" Lx = 4"), 1, 2);
    const TPoint3D middle = SetDimensionLine(s);
    const ViewAnnotation& a = s.Annotations[0];
    EXPECT_EQ(a.C, TPoint3D(0, 1, 0)); // lowest Y - 1, the points' X and Z
    EXPECT_EQ(a.D, TPoint3D(4, 1, 2));
    EXPECT_EQ(middle, TPoint3D(2, 1, 1));
    EXPECT_EQ(a.FontHeight, -16); // the dimension font
    EXPECT_EQ(a.Follow, 1);
    s.Annotations[0].Kind = 3;
    SetDimensionLine(s);
    EXPECT_EQ(s.Annotations[0].C, TPoint3D(-2, 3, 0));
    EXPECT_EQ(s.Annotations[0].D, TPoint3D(-2, 5, 2));
}

// The floating label pressed: a free text, a moved annotation, a result
// value, and a press that names nothing (no record: it would end the list's
// reading when saved).
TEST(AnnotationPress, FloatingLabelRecords) {
    ModelStore s;
    s.Counters.NE = 4;
    s.Counters.NN = 6;
    s.Appearance.Fonts[2].Size = 18;
    int picked = 0;
    ASSERT_TRUE(StartLabelDrag(s, PokazVol, QStringLiteral("Wpisz Tytuł"), 0, picked, false).Made);
    EXPECT_EQ(s.Annotations[0].Kind, 6);
    EXPECT_EQ(s.Annotations[0].Item2, -5);
    EXPECT_EQ(picked, -5);
    EXPECT_EQ(std::abs(s.Annotations[0].FontHeight), 24);

    ViewAnnotation dim = Record(2, 1, 2);
    dim.C = {1, 2, 3};
    dim.LabelX = 70;
    dim.LabelY = 80;
    dim.Colour = 0x00FF00;
    s.Annotations.push_back(dim); // now at k = 2
    picked = -(4 + 2);
    const LabelDragStart moved = StartLabelDrag(s, Zoom, QStringLiteral(" Lx = 1"), 0, picked, false);
    ASSERT_TRUE(moved.Made && moved.Dimension);
    EXPECT_EQ(moved.OldText, QPoint(70, 80));
    ASSERT_EQ(s.Annotations.size(), 2u);
    EXPECT_EQ(s.Annotations[0].Kind, 2);
    EXPECT_EQ(s.Annotations[0].C, TPoint3D(1, 2, 3));
    EXPECT_EQ(s.Annotations[0].Colour, 0x00FF00);
    EXPECT_EQ(s.Annotations[1].Kind, 6);

    picked = 6 + 3; // result point 3
    ASSERT_TRUE(StartLabelDrag(s, Zoom, QStringLiteral("12,5"), 0, picked, true).Made);
    EXPECT_EQ(s.Annotations[0].Kind, 0);
    EXPECT_EQ(s.Annotations[0].Item1, 3);

    picked = 0;
    EXPECT_FALSE(StartLabelDrag(s, Zoom, QStringLiteral("x"), 0, picked, false).Made);
    EXPECT_EQ(s.Annotations.size(), 3u);
}

TEST(AnnotationPress, CopyIncrementBetweenTwoObjects) {
    ModelStore s;
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{2, 0, 1}}) {
        const int i = ++s.Header.N;
        s.NewData(i);
        s.Obj(i).Kind = KindPoint;
        s.Obj(i).Point = p;
    }
    EXPECT_EQ(MeasuredIncrement(s, 1, 2), TPoint3D(2, 0, 1));
    EXPECT_FALSE(MeasuredIncrement(s, 1, 3));
    EXPECT_FALSE(MeasuredIncrement(s, 0, 2));
}

} // namespace
