// The values of loads on the drawing, on a real screen: a portal frame whose
// beam carries a load at every half metre, and a corner with two loads of
// one scheme. Every value is written, whole, and no two lie over each
// other: on the model, and on the mesh after "Gen. MES".

#include "core/unit_names.h"
#include "realscreen/real_screen.h"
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

// Two bays of 4 m, 3 m high: the beam's points every 0.5 m each carry a
// force of their own, and the left corner carries a horizontal force H
// beside its vertical one.
bool WriteCrowdedFrame(const QString& path) {
    ModelStore s;
    const std::pair<int, int> steel = test::AddSteelAndSection(s);
    const int material = steel.first, section = steel.second;
    RegisterEntry& scheme = s.Register.Entry(++s.Register.Count);
    scheme.Group = 3;
    scheme.Kind = 9;
    scheme.Cells[0] = QString::fromUtf8("Ciężar");
    scheme.Cells[1] = QStringLiteral("1");
    scheme.Cells[2] = QString::fromUtf8("Stałe");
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
            if (a.intersects(labels[j].Box))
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

} // namespace

TEST(RealScreenLoadLabels, EveryValueOfACrowdedFrameIsWrittenClearOfTheOthers) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(WriteCrowdedFrame(p.model));
    p.Open(p.model);
    const QSize area = p.windows.View->Area->size();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.f2.Repaint();
        test::Settled();
        test::Shot(QStringLiteral("loads-model-") + (language ? "en" : "pl"));
        // The model: each load's name and value, as the register holds them.
        const std::vector<LabelBox> model = Written(p);
        const QStringList texts = Texts(model);
        for (int k = 1; k <= 17; ++k)
            EXPECT_TRUE(texts.contains(QStringLiteral("P%1=-12,5 kN").arg(k)))
                << k << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("H=4,5 kN"))) << texts.join('|').toStdString();
        const QStringList faults = Crowding(model, area);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    // The mesh, its loads shown: every node's force at its arrow.
    p.Click("SpeedButton6"); // "Gen. MES"
    ASSERT_GT(p.store.Counters.NN, 0);
    p.Click("SpeedButton50"); // "Pokaż obciążenia"
    for (const uint8_t language : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.f2.Repaint();
        test::Settled();
        test::Shot(QStringLiteral("loads-mesh-") + (language ? "en" : "pl"));
        const std::vector<LabelBox> mesh = Written(p);
        const QStringList texts = Texts(mesh);
        // The mesh shows each node's resultant: at the corner the length of
        // (4,5; -12,5), 13,285 kN.
        EXPECT_EQ(texts.count(QStringLiteral("12,500 kN")), 16) << texts.join('|').toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("13,285 kN")), 1) << texts.join('|').toStdString();
        const QStringList faults = Crowding(mesh, area);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}
