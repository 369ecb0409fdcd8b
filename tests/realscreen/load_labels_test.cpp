// The labels on the drawing, on a real screen: a portal frame whose beam
// carries a load at every half metre, and a corner with two loads of one
// scheme; a frame with nonlinear entries on its bars and supports with their
// values. Every value is written, whole, and no two lie over each other: on
// the model, and on the mesh after "Gen. MES".

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/unit_names.h"
#include "editor/ui/ribbon_bar.h"
#include "realscreen/real_screen.h"
#include "register/ui/register_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/palette_windows.h"
#include "view/scene_canvas.h"

using namespace kelta;

namespace {

// A force of scheme 1 in the direction on the points.
void AddForce(ModelStore& s, const QString& name, const char* value, const char* direction,
              std::initializer_list<int> points) {
    const int force = ++s.Register.Count;
    RegisterEntry& f = s.Register.Entry(force);
    f.Group = 3;
    f.Kind = 1;
    f.Cells[0] = name;
    f.Cells[1] = QStringLiteral("1");
    f.Cells[2] = QString::fromUtf8(value);
    f.Cells[3] = QString::fromLatin1(direction);
    for (int p : points)
        s.Obj(p).Registers.Include(uint8_t(force - 1));
}

// Scheme 1, "Ciężar", of permanent loads.
void AddWeightScheme(ModelStore& s) {
    RegisterEntry& scheme = s.Register.Entry(++s.Register.Count);
    scheme.Group = 3;
    scheme.Kind = 9;
    scheme.Cells[0] = QString::fromUtf8("Ciężar");
    scheme.Cells[1] = QStringLiteral("1");
    scheme.Cells[2] = QString::fromUtf8("Stałe");
}

// Two bays of 4 m, 3 m high: the beam's points every 0.5 m each carry a
// force of their own, and the left corner carries a horizontal force H
// beside its vertical one.
bool WriteCrowdedFrame(const QString& path) {
    ModelStore s;
    const std::pair<int, int> steel = test::AddSteelAndSection(s);
    const int material = steel.first, section = steel.second;
    AddWeightScheme(s);
    auto point = [&](float x, float y) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = {x, y, 0};
        s.Obj(n).Groups = SetofByte{0};
        return n;
    };
    auto line = [&](int a, int b) { test::AddBeamLine(s, a, b, material, section, 1); };
    std::vector<int> beam;
    for (int k = 0; k <= 16; ++k)
        beam.push_back(point(0.5f * float(k), 3));
    for (size_t k = 0; k + 1 < beam.size(); ++k)
        line(beam[k], beam[k + 1]);
    for (int k : {0, 8, 16})
        line(point(0.5f * float(k), 0), beam[size_t(k)]);
    for (size_t k = 0; k < beam.size(); ++k)
        AddForce(s, QStringLiteral("P%1").arg(k + 1), "-12,5", "y", {beam[k]});
    AddForce(s, QStringLiteral("H"), "4,5", "x", {beam[0]});
    s.Header.SchemeCount = 1;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// The labels written on the drawing (the places kept free left out).
std::vector<LabelBox> Written(const test::RealProgram& p) {
    std::vector<LabelBox> out;
    for (const LabelBox& b : p.windows.View->DrawnLabels())
        if (!b.Text.isEmpty()) out.push_back(b);
    return out;
}

// Two labels over each other, or a label off the drawing: one line each.
QStringList Crowding(const std::vector<LabelBox>& labels, QSize area) {
    QStringList faults;
    for (size_t i = 0; i < labels.size(); ++i) {
        const QRect& a = labels[i].Box;
        if (!QRect(QPoint(0, 0), area).contains(a))
            faults << QStringLiteral("off the drawing: \"%1\" at %2,%3")
                          .arg(labels[i].Text)
                          .arg(a.x())
                          .arg(a.y());
        for (size_t j = i + 1; j < labels.size(); ++j)
            // The same label written again at its place (the supports drawn
            // over the picture once more) covers nothing.
            if (a.intersects(labels[j].Box) && !(a == labels[j].Box && labels[i].Text == labels[j].Text))
                faults << QStringLiteral("over: \"%1\" at %2,%3 and \"%4\" at %5,%6")
                              .arg(labels[i].Text)
                              .arg(a.x())
                              .arg(a.y())
                              .arg(labels[j].Text)
                              .arg(labels[j].Box.x())
                              .arg(labels[j].Box.y());
    }
    return faults;
}

QStringList Texts(const std::vector<LabelBox>& labels) {
    QStringList out;
    for (const LabelBox& b : labels)
        out << b.Text;
    return out;
}

// The picture redrawn in the language and shot: the texts of its labels,
// every two labels over each other and every label off the drawing
// reported.
QStringList Redrawn(test::RealProgram& p, uint8_t language, const char* shot) {
    p.Language(language);
    p.f2.Repaint();
    test::Settled();
    test::Shot(QString::fromLatin1(shot) + (language ? "-en" : "-pl"));
    const std::vector<LabelBox> labels = Written(p);
    const QStringList faults = Crowding(labels, p.windows.View->Area->size());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    return Texts(labels);
}

// The forces P1 .. Pn of -12,5 kN, each labelled with its name and value as
// the register holds them.
void ExpectForceLabels(const QStringList& texts, int n) {
    for (int k = 1; k <= n; ++k)
        EXPECT_TRUE(texts.contains(QStringLiteral("P%1=-12,5 kN").arg(k)))
            << k << texts.join('|').toStdString();
}

} // namespace

TEST(RealScreenLoadLabels, EveryValueOfACrowdedFrameIsWrittenClearOfTheOthers) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(WriteCrowdedFrame(p.model));
    p.Open(p.model);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        // The model: each load's name and value, as the register holds them.
        const QStringList texts = Redrawn(p, language, "loads-model");
        ExpectForceLabels(texts, 17);
        EXPECT_TRUE(texts.contains(QStringLiteral("H=4,5 kN"))) << texts.join('|').toStdString();
    }
    // The mesh, its loads shown: every node's force at its arrow.
    p.Click(Ribbon::SpeedButton6); // "Gen. MES"
    ASSERT_GT(p.store.Counters.NN, 0);
    p.Click(Ribbon::SpeedButton50); // "Pokaż obciążenia"
    for (const uint8_t language : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        const QStringList texts = Redrawn(p, language, "loads-mesh");
        // The mesh shows each node's resultant: at the corner the length of
        // (4,5; -12,5), 13,285 kN.
        EXPECT_EQ(texts.count(QStringLiteral("12,500 kN")), 16) << texts.join('|').toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("13,285 kN")), 1) << texts.join('|').toStdString();
    }
}

namespace {

// The frame with two nonlinear entries on its bars (one a yield criterion),
// a settlement of one foot (0,1 m down along Y) and rigid supports at the
// others, and a scheme of a long name.
bool WriteLabelledFrame(const QString& path) {
    ModelStore s;
    test::BuildFrame(s);
    test::AddScheme(s, "Ciężar", 1, "Stałe", {2, 3, 5}, "10");
    test::AddScheme(s, "LOADS OF CONSTRUCTION", 2, "Zmienne", {2}, "2,5");
    s.Header.SchemeCount = 2;
    auto entry = [&](uint8_t group, uint8_t kind, std::initializer_list<const char*> cells) {
        const int n = ++s.Register.Count;
        RegisterEntry& e = s.Register.Entry(n);
        e.Group = group;
        e.Kind = kind;
        size_t k = 0;
        for (const char* c : cells)
            e.Cells[k++] = QString::fromUtf8(c);
        return n;
    };
    const int geometry = entry(5, 2, {"Geom"});
    const int plastic = entry(5, 1, {"Plast1", "Symmetry", "VonMises", "235000"});
    for (int line = 7; line <= 11; ++line)
        for (int e : {geometry, plastic})
            s.Obj(line).Registers.Include(uint8_t(e - 1));
    const int settlement = entry(4, 4, {"d2", "0", "-0,1", "0", "No"});
    s.Obj(1).Registers.Include(uint8_t(settlement - 1));
    const int fixed = entry(4, 1, {"Sztywna", "Yes", "Yes", "Yes", "No", "No", "Yes"});
    for (int foot : {4, 6})
        s.Obj(foot).Registers.Include(uint8_t(fixed - 1));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// A check box of the ribbon ticked by a click, its group dropped down first
// where the page has no room for it (and put away again).
void Tick(test::RealProgram& p, RibbonName name) {
    auto* box = p.f2.RibbonControl<QCheckBox>(name);
    ASSERT_TRUE(box) << name;
    ASSERT_NO_FATAL_FAILURE(p.BringUp(box));
    if (!box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    test::Settled();
    EXPECT_TRUE(box->isChecked()) << name;
    RibbonGroup* group = test::RealProgram::GroupOf(box);
    if (group && group->DropPanel()->isVisible()) group->DropPanel()->hide();
}

} // namespace

// The labels of entries and supports and the texts that were cut, in each
// language: the nonlinear entries' names on the model and on the mesh, the
// supports' names and the settlement's value with its sign ("d2=-0,100 m")
// each written clear of every other label and within the drawing; the
// scheme bar's prompt for a new name shown whole; the register's cells
// ("Symmetry", the categories) and headings whole.
TEST(RealScreenLoadLabels, EntryAndSupportLabelsKeepClearAndTextsShowWhole) {
    KELTA_REAL_SCREEN_OR_SKIP();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        test::RealProgram p;
        p.OpenIn(language, WriteLabelledFrame);
        Tick(p, Ribbon::CheckBox16); // "Parametry NL"
        Tick(p, Ribbon::CheckBox5);  // "Wartości"
        p.f2.Repaint();
        test::Settled();
        test::Shot(QStringLiteral("entry-labels-model-") + (language ? "en" : "pl"));
        const QSize area = p.windows.View->Area->size();
        std::vector<LabelBox> labels = Written(p);
        QStringList texts = Texts(labels);
        EXPECT_TRUE(texts.contains(QStringLiteral("d2=-0,100 m"))) << texts.join('|').toStdString();
        for (const char* name : {"Geom", "Plast1"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(name)))
                << name << " " << texts.join('|').toStdString();
        QStringList faults = Crowding(labels, area);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

        // The scheme bar's "DODAJ": the prompt for the name, whole.
        p.Click(p.f2.SchemeBar().Add);
        QLineEdit* name = p.f2.SchemeBar().Schemes->lineEdit();
        ASSERT_TRUE(name->hasFocus() || name->isVisible());
        const QString prompt = name->text();
        EXPECT_FALSE(prompt.isEmpty());
        EXPECT_LE(name->fontMetrics().horizontalAdvance(prompt), name->contentsRect().width() - 4)
            << prompt.toStdString() << " in " << name->contentsRect().width();
        test::Shot(QStringLiteral("scheme-name-prompt-") + (language ? "en" : "pl"));
        // An empty name is refused silently: the bar back at rest.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::mouseClick(p.f2.SchemeBar().Accept, Qt::LeftButton); // "AKCEPTUJ"
        test::Settled();
        EXPECT_TRUE(p.f2.Frame().Bar->isEnabled());

        // The register: a yield criterion's and the schemes' cells whole.
        p.Click(Ribbon::SpeedButton14); // "Rejestr"
        TForm12* r = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TForm12*>(w); f && f->isVisible()) r = f;
        ASSERT_TRUE(r);
        for (const auto& [group, kind] : {std::pair{5, 1}, std::pair{3, 9}}) {
            r->SelectKind(group, kind);
            r->TreeViewClick();
            test::Settled(1000);
            const QStringList cut = test::CutCells(r);
            EXPECT_TRUE(cut.isEmpty()) << group << "." << kind << "\n" << cut.join('\n').toStdString();
        }
        QTest::mouseClick(r->BitBtn4, Qt::LeftButton); // "Zamknij"
        test::Settled();

        // The mesh: the entries' names at the elements, clear of each other.
        p.Click(Ribbon::SpeedButton6); // "Gen. MES"
        ASSERT_GT(p.store.Counters.NE, 0);
        Tick(p, Ribbon::CheckBox16);
        p.f2.Repaint();
        test::Settled();
        test::Shot(QStringLiteral("entry-labels-mesh-") + (language ? "en" : "pl"));
        labels = Written(p);
        texts = Texts(labels);
        EXPECT_TRUE(texts.contains(QStringLiteral("Geom"))) << texts.join('|').toStdString();
        faults = Crowding(labels, area);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

namespace {

// A strut: a column of 3 m fixed at its foot (a two-dimensional model: the
// support computed as springs, whose reactions the results picture draws)
// and pressed by 500 kN at its head.
bool WriteStrut(const QString& path) {
    ModelStore s;
    const auto [material, section] = test::AddSteelAndSection(s);
    s.Register.Entry(material).Cells[6] = QStringLiteral("auto"); // the steel's G from E and ν
    for (TPoint3D at : {TPoint3D{0, 0, 0}, TPoint3D{0, 3, 0}}) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = at;
        s.Obj(n).Groups = SetofByte{0};
    }
    test::AddBeamLine(s, 1, 2, material, section, 4);
    test::AddScheme(s, "Ciężar", 1, "Stałe", {2}, "-500");
    s.Register.Entry(s.Register.Count).Cells[3] = QStringLiteral("y");
    s.Header.SchemeCount = 1;
    test::AddSupport(s, {"RZ", "Yes", "Yes", "No", "No", "No", "Yes", "0"}, {1});
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

} // namespace

// The strut's results: its axial force written along it and its support's
// reaction ("Wartości" ticked, the supports shown), each whole and clear of
// the other, so that the reaction is never read as the bar's force. Statics:
// the force is -500 kN all along the bar and the foot's vertical reaction
// 500 kN.
TEST(RealScreenLoadLabels, AStrutsForceAndItsReactionKeepClear) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_NO_FATAL_FAILURE(p.OpenIn(0, WriteStrut));
    ASSERT_NO_FATAL_FAILURE(p.RunLinearStatics());
    // The element palette: Nx, its diagram and its values.
    TForm15& palette = *p.windows.Palettes->Form15;
    ASSERT_TRUE(test::SlidePaletteIn(palette, p.f2.DrawingArea()));
    auto press = [](QToolButton* b, bool down) {
        if (b->isChecked() != down) QTest::mouseClick(b, Qt::LeftButton);
        test::Settled(1000);
        EXPECT_EQ(b->isChecked(), down) << b->objectName().toStdString();
    };
    QTest::mouseClick(palette.Components[0], Qt::LeftButton); // Nx
    test::Settled(1000);
    ASSERT_EQ(p.store.Counters.ElementComponent, 1);
    press(palette.SpeedButton2, true); // "Diag"
    press(palette.SpeedButton3, true); // "Value"
    QWidget* area = p.f2.DrawingArea();
    test::PointerTo(area, QPoint(area->width() / 2, area->height() - 5));
    Tick(p, Ribbon::CheckBox22);                             // "Wartości" of the page "Widok"
    ASSERT_TRUE(p.f2.Numbering().ShowSupports->isChecked()); // "Pokaż podpory"
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        const QStringList texts = Redrawn(p, language, "strut-reaction");
        const auto value = [](const QString& t) {
            QString n = t.section('=', -1).trimmed().section(' ', 0, 0);
            return n.replace(',', '.').toDouble();
        };
        int forces = 0, reactions = 0;
        for (const QString& t : texts) {
            if (t.startsWith(QStringLiteral("R="))) {
                ++reactions;
                EXPECT_NEAR(value(t), 500, 0.01) << t.toStdString();
            } else if (!t.contains('=') && std::fabs(value(t) + 500) < 0.01) {
                ++forces;
            }
        }
        EXPECT_EQ(reactions, 1) << texts.join('|').toStdString();
        EXPECT_GE(forces, 1) << texts.join('|').toStdString();
    }
}

namespace {

// A slab of 4 × 3 m (QU-SHELL, 0,2 m thick) on edge beams, under a
// pressure of 2 kN/m² normal to it and a force of 12,5 kN at each corner:
// its mesh of 8 × 6 plates carries a load at every node.
bool WriteSlab(const QString& path) {
    ModelStore s;
    const auto [material, section] = test::AddSteelAndSection(s);
    const int thickness = ++s.Register.Count;
    s.Register.Entry(thickness).Group = 2;
    s.Register.Entry(thickness).Kind = 1;
    s.Register.Entry(thickness).Cells = {"t1", "0,2", "0,0", "0,0", "0,0"};
    int corners[4];
    const TPoint3D at[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    for (int k = 0; k < 4; ++k) {
        corners[k] = s.AddObject(KindPoint);
        s.Obj(corners[k]).Point = at[k];
        s.Obj(corners[k]).Groups = SetofByte{0};
    }
    int edges[4];
    for (int k = 0; k < 4; ++k) {
        test::AddBeamLine(s, corners[k], corners[(k + 1) % 4], material, section, k % 2 == 0 ? 8 : 6);
        edges[k] = s.Header.N;
    }
    const int slab = s.AddObject(KindSurface);
    ModelObject& o = s.Obj(slab);
    for (int k = 1; k <= 4; ++k) {
        o.Ref(1, k) = corners[k - 1];
        o.Ref(2, k) = edges[k - 1];
    }
    o.Len(1) = o.Len(2) = 4;
    o.Ref(3, 1) = slab;
    o.Len(3) = 1;
    o.Groups = SetofByte{0};
    o.Point = {2, 1.5f, 0};
    o.ElementType = 6; // QU-SHELL
    o.Registers.Include(uint8_t(material - 1));
    o.Registers.Include(uint8_t(thickness - 1));
    AddWeightScheme(s);
    const int pressure = ++s.Register.Count;
    s.Register.Entry(pressure).Group = 3;
    s.Register.Entry(pressure).Kind = 2;
    s.Register.Entry(pressure).Cells = {"p", "1", "-2", "z"};
    o.Registers.Include(uint8_t(pressure - 1));
    for (int k = 0; k < 4; ++k)
        AddForce(s, QStringLiteral("P%1").arg(k + 1), "-12,5", "z", {corners[k]});
    s.Header.SchemeCount = 1;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

} // namespace

// The slab's loads, in each language: on the model the pressure's and the
// corner forces' labels, on the mesh (its loads shown) the load of every
// node; each written, clear of the others and within the drawing.
TEST(RealScreenLoadLabels, TheNodalLoadsOfASlabKeepClearAndOnTheDrawing) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_NO_FATAL_FAILURE(p.OpenIn(0, WriteSlab));
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        ExpectForceLabels(Redrawn(p, language, "slab-loads-model"), 4);
    }
    p.Click(Ribbon::SpeedButton6); // "Gen. MES"
    ASSERT_GT(p.store.Counters.NE, 0);
    p.Click(Ribbon::SpeedButton50); // "Pokaż obciążenia"
    // The nodes that carry a force: each of them labelled.
    int loaded = 0;
    for (int i = 1; i <= p.store.Counters.NN; ++i) {
        const auto& v = p.store.Mesh(i).ShownLoads;
        loaded += p.store.HasMeshRecord(i) && (v[0] != 0 || v[1] != 0 || v[2] != 0);
    }
    EXPECT_GE(loaded, 9 * 7);
    for (const uint8_t language : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        const QStringList texts = Redrawn(p, language, "slab-loads-mesh");
        EXPECT_EQ(texts.filter(QStringLiteral(" kN")).size(), loaded) << texts.join('|').toStdString();
    }
}
