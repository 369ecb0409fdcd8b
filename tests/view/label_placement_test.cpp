// Labels of loads and supports keep clear of every arrow and symbol drawn:
// a strut's top carries a force of -500 kN (its arrow, the model's load
// description) and two reaction symbols "Rx" and "Ry", its foot a hinge
// support and a horizontal force. Every label is written whole, its box
// meets no stroke or symbol box of the picture, and the picture drawn with
// labels keeps every pixel the figures have without them.

#include <gtest/gtest.h>

#include "core/model_store.h"
#include "mesh_fixture.h"
#include "model_fixture.h"
#include "view/label_box.h"
#include "view/load_symbols.h"
#include "view/support_symbols.h"

using namespace kelta;
using namespace kelta::test;

namespace {

int AddEntry(ModelStore& s, uint8_t group, uint8_t kind, std::initializer_list<QString> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = group;
    e.Kind = kind;
    int k = 0;
    for (const QString& c : cells)
        e.Cells[size_t(k++)] = c;
    return n;
}

// 200 x 200 pixels at 10 pixels a unit: model (0, 0) shows at (50, 150).
struct LabelPlacement : ::testing::Test, SceneFixture {
    LoadLabelSettings settings;
    int top = 0, foot = 0, force = 0;
    std::vector<LabelBox> boxes;

    LabelPlacement() : SceneFixture(200, 200, {0, 0, 0}, {10, 10, 0}, 10) {
        top = AddPoint(store, {5, 8, 0});
        foot = AddPoint(store, {5, 1, 0});
        force = AddEntry(store, 3, 1, {"P", "1", "-500", "y"});
        store.Obj(top).Registers.Include(force - 1);
        const QString Y = QStringLiteral("Yes"), N = QStringLiteral("No");
        store.Obj(top).Registers.Include(AddEntry(store, 4, 2, {"Rx", "-1,5", "0", "0", N}) - 1);
        store.Obj(top).Registers.Include(AddEntry(store, 4, 2, {"Ry", "0", "1,5", "0", N}) - 1);
        store.Obj(foot).Registers.Include(AddEntry(store, 4, 1, {"A", Y, Y, N, N, N, N, "0"}) - 1);
        // The mesh nodes under them with their nodal loads.
        MeshNode(store, 1, {5, 8, 0});
        MeshNode(store, 2, {5, 1, 0});
        store.Mesh(1).ShownLoads = {0, -500, 0, 0, 0, 0};
        store.Mesh(2).ShownLoads = {200, 0, 0, 0, 0, 0};
        store.NodeValueMaxima = {200, 500, 0, 0, 0, 0, 500, 0};
        store.Counters.LoadFilter = SetofByte{0};
    }

    // The picture as the repaint makes it: labels held until the last figure.
    QImage Picture(bool labels) {
        store.Options.LoadValues = labels;
        bitmap.Resize(200, 200, 0xFFFFFFFFu);
        written.clear();
        boxes.clear();
        std::vector<HeldLabel> held;
        Draw([&](SceneCanvas& c) {
            c.LabelBoxes = &boxes;
            c.HeldLabels = &held;
            ObciazeniaPokaz(c, 0);
            NumerowanieObciazenALL_opis(c, top, force - 1, Pixel({5, 8, 0}), settings);
            NumerowanieWarunkowBrzegowych(c, 0, 1, store.Header.N, labels);
            c.HeldLabels = nullptr;
            c.WriteHeldLabels(held);
        });
        return bitmap.Image().copy();
    }
};

TEST_F(LabelPlacement, EveryLabelKeepsClearOfEveryArrowAndSymbol) {
    const QImage plain = Picture(false);
    const QImage labelled = Picture(true);
    QStringList texts;
    for (const WrittenText& w : written)
        texts << w.Text;
    for (const char* t : {"-500,000 kN", "200,000 kN", "P=-500 kN", "Rx", "Ry", "A(x,y)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " not written: " << texts.join('|').toStdString();

    int figures = 0;
    for (const LabelBox& label : boxes) {
        if (label.Text.isEmpty()) continue;
        // Whole on the drawing.
        EXPECT_TRUE(QRect(0, 0, 200, 200).contains(label.Box)) << label.Text.toStdString();
        for (const LabelBox& figure : boxes) {
            if (!figure.Text.isEmpty()) continue;
            ++figures;
            EXPECT_FALSE(figure.Meets(label.Box))
                << label.Text.toStdString() << " at " << label.Box.x() << "," << label.Box.y() << " "
                << label.Box.width() << "x" << label.Box.height() << " meets a figure from " << figure.A.x()
                << "," << figure.A.y() << " to " << figure.B.x() << "," << figure.B.y() << " box "
                << figure.Box.x() << "," << figure.Box.y() << " " << figure.Box.width() << "x"
                << figure.Box.height();
        }
    }
    EXPECT_GT(figures, 0);
    // No label's box covers a pixel of an arrow or a symbol.
    int covered = 0;
    const QRgb background = 0xFFFFFFFFu;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            covered += plain.pixel(x, y) != background && labelled.pixel(x, y) != plain.pixel(x, y);
    EXPECT_EQ(covered, 0);
}

// The stroke test itself: a slanting stroke's box may hold a label beside
// the stroke, never one across it.
TEST(LabelBoxes, AStrokeMeetsOnlyTheBoxesItCrosses) {
    const LabelBox s = LabelBox::StrokeOf({0, 0}, {100, 100}, 1);
    EXPECT_TRUE(s.Meets(QRect(45, 45, 10, 10)));   // across it
    EXPECT_TRUE(s.Meets(QRect(-5, -5, 6, 6)));     // over its end
    EXPECT_FALSE(s.Meets(QRect(60, 10, 30, 12)));  // within its box, above it
    EXPECT_FALSE(s.Meets(QRect(10, 60, 30, 12)));  // below it
    EXPECT_FALSE(s.Meets(QRect(102, 102, 10, 10))); // past its end
    const LabelBox v = LabelBox::StrokeOf({50, 0}, {50, 100}, 2);
    EXPECT_TRUE(v.Meets(QRect(52, 40, 20, 10)));  // within its half width
    EXPECT_FALSE(v.Meets(QRect(53, 40, 20, 10))); // just clear of it
    const LabelBox box{QRect(0, 0, 10, 10), QString()};
    EXPECT_TRUE(box.Meets(QRect(9, 9, 5, 5)));
    EXPECT_FALSE(box.Meets(QRect(10, 0, 5, 5)));
}

} // namespace
