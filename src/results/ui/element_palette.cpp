#include "results/ui/element_palette.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "core/model_store.h"
#include "core/modes.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

const char* const AxisNames[18] = {"x",  "y",  "z",  "x",  "y",  "z",  "x",  "y",  "z",
                                   "xy", "yz", "xz", "xx", "yy", "zz", "xx", "yy", "zz"};

} // namespace

TForm15::TForm15(ModelStore& store, ResultViewState& state, const PaletteHooks& hooks, QWidget* parent)
    : ResultPaletteFrame("TForm15", {"M", "T", "N"}, 24, 198, store, state, hooks, parent),
      Logic(store, state, Controls, hooks) {
    auto* g = new QGridLayout(Body);
    g->setContentsMargins(4, 2, 4, 2);
    g->setSpacing(1);
    // The component grid: six rows of three buttons, each with its axis label.
    for (int c = 1; c <= 18; ++c) {
        auto* b = SpeedButton(Body, QStringLiteral("SpeedButton%1").arg(c + 11).toLatin1().constData(),
                              ComponentButtonCaption(c, false));
        b->setEnabled(false);
        b->setFixedWidth(22);
        Components[size_t(c - 1)] = b;
        auto* l = new QLabel(QString::fromLatin1(AxisNames[c - 1]), Body);
        l->setObjectName(QStringLiteral("Label%1").arg(c));
        l->setEnabled(false);
        AxisLabels[size_t(c - 1)] = l;
        const int row = (c - 1) / 3, col = (c - 1) % 3;
        g->addWidget(b, row, col * 2);
        g->addWidget(l, row, col * 2 + 1);
        connect(b, &QToolButton::clicked, this, [this, c] { Run([this, c] { Logic.ComponentClick(c); }); });
    }
    SpeedButton10 = SpeedButton(Body, "SpeedButton10", QStringLiteral("Map"));
    SpeedButton2 = SpeedButton(Body, "SpeedButton2", QStringLiteral("Diag"));
    SpeedButton3 = SpeedButton(Body, "SpeedButton3", QStringLiteral("Value"));
    SpeedButton8 = SpeedButton(Body, "SpeedButton8", QStringLiteral("Multi"));
    SpeedButton5 = SpeedButton(Body, "SpeedButton5", QStringLiteral("Node"));
    SpeedButton6 = SpeedButton(Body, "SpeedButton6", QStringLiteral("Ave"));
    SpeedButton7 = SpeedButton(Body, "SpeedButton7", QStringLiteral("Coor"));
    SpeedButton1 = SpeedButton(Body, "SpeedButton1", QStringLiteral("Mesh"));
    SpeedButton4 = SpeedButton(Body, "SpeedButton4", QStringLiteral("Anim"));
    SpeedButton4->setCheckable(false);
    SpeedButton11 = SpeedButton(Body, "SpeedButton11", QStringLiteral("AnimS"));
    SpeedButton11->setCheckable(false);
    SpeedButton9 = SpeedButton(Body, "SpeedButton9", QStringLiteral("▸"));
    SpeedButton9->setCheckable(false);
    SpeedButton30 = SpeedButton(Body, "SpeedButton30", QStringLiteral("σ"));
    SpeedButton31 = SpeedButton(Body, "SpeedButton31", QStringLiteral("ε"));
    // Exactly one of "Map" and "Diag", and of the two blocks, is down.
    for (auto pair : {std::pair{SpeedButton10, SpeedButton2}, std::pair{SpeedButton30, SpeedButton31}}) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    MayAllBeUpGroup({SpeedButton3, SpeedButton8});
    const std::pair<QToolButton*, std::pair<int, int>> places[] = {
        {SpeedButton10, {0, 6}}, {SpeedButton2, {1, 6}},  {SpeedButton3, {2, 6}},  {SpeedButton8, {3, 6}},
        {SpeedButton5, {0, 7}},  {SpeedButton6, {1, 7}},  {SpeedButton7, {2, 7}},  {SpeedButton1, {3, 7}},
        {SpeedButton4, {4, 7}},  {SpeedButton11, {5, 7}}, {SpeedButton30, {6, 0}}, {SpeedButton31, {6, 1}},
        {SpeedButton9, {5, 6}}};
    for (const auto& [b, at] : places)
        g->addWidget(b, at.first, at.second);
    auto* more = new QLabel(QStringLiteral("more..."), Body);
    g->addWidget(more, 4, 6);

    auto clicked = [this](QToolButton* b, std::function<void()> handler) {
        connect(b, &QToolButton::clicked, this, [this, handler] { Run(handler); });
    };
    clicked(SpeedButton10, [this] { Logic.SpeedButton10Click(); });
    clicked(SpeedButton2, [this] { Logic.SpeedButton2Click(); });
    clicked(SpeedButton3, [this] { Logic.SpeedButton3Click(); });
    clicked(SpeedButton8, [this] { Logic.SpeedButton8Click(); });
    clicked(SpeedButton5, [this] { Logic.SpeedButton5Click(); });
    clicked(SpeedButton6, [this] { Logic.SpeedButton6Click(); });
    clicked(SpeedButton7, [this] { Logic.SpeedButton7Click(); });
    clicked(SpeedButton1, [this] { Logic.SpeedButton1Click(); });
    clicked(SpeedButton4, [this] { Logic.AnimationClick(1); });
    clicked(SpeedButton11, [this] { Logic.AnimationClick(2); });
    clicked(SpeedButton9, [this] { Logic.SpeedButton9Click(); });
    clicked(SpeedButton30, [this] { Logic.BlockClick(false); });
    clicked(SpeedButton31, [this] { Logic.BlockClick(true); });

    MakeSharedControls([this](int position) { Logic.UpDown1MouseUp(position); },
                       [this](bool rgb, int item) { Logic.ColourGroupClick(rgb, item); },
                       [this] { Logic.BitBtn2Click(); });
    g->addWidget(RadioGroup2, 0, 8, 3, 1);
    g->addWidget(RadioGroup1, 3, 8, 3, 1);
    g->addWidget(UpDownUp, 6, 6);
    g->addWidget(UpDownDown, 6, 7);

    CheckBox1 = new QCheckBox(Body);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(Body);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    g->addWidget(CheckBox1, 6, 2);
    g->addWidget(CheckBox2, 6, 3);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { state_.Palettes.Element.Vector = on; });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        state_.Palettes.Element.Legend = on;
        if (hooks_.Repaint) hooks_.Repaint();
    });
    TrackBar1 = new QSlider(Qt::Horizontal, Body);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 10);
    g->addWidget(TrackBar1, 7, 0, 1, 6);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { Logic.TrackBar1Change(v); });

    g->addWidget(BitBtn2, 7, 6, 1, 3);

    StripHovered = [this] {
        if (Tag == 0) Form15Rozwin();
    };
    StripClicked = [this] { Form15Zwin(); };
    Touched = [this] { Logic.FormClick(); };
    ElementPaletteState& p = state_.Palettes.Element;
    Toggles = {{SpeedButton10, &p.Map},  {SpeedButton2, &p.Diag}, {SpeedButton3, &p.Value},
               {SpeedButton8, &p.Multi}, {SpeedButton5, &p.Node}, {SpeedButton6, &p.Ave},
               {SpeedButton7, &p.Coor},  {SpeedButton1, &p.Mesh}};
    Sync();
    hide();
}

void TForm15::CheckFalse() {
    Logic.CheckFalse();
    Sync();
}

void TForm15::Sync() {
    const ElementPaletteState& p = state_.Palettes.Element;
    SyncShared(Controls.RgbItem, Controls.BwItem);
    SetDown(SpeedButton30, p.StrainBlock == 0);
    SetDown(SpeedButton31, p.StrainBlock != 0);
    SpeedButton31->setProperty("Tag", p.StrainBlock);
    {
        const QSignalBlocker b1(CheckBox1), b2(CheckBox2), b3(TrackBar1);
        CheckBox1->setChecked(p.Vector);
        CheckBox2->setChecked(p.Legend);
        TrackBar1->setValue(p.MapQuality);
    }
    for (int c = 1; c <= 18; ++c) {
        QToolButton* b = Components[size_t(c - 1)];
        SetDown(b, Controls.Down[size_t(c - 1)]);
        b->setEnabled(Controls.Enabled[size_t(c - 1)]);
        b->setText(ComponentButtonCaption(c, p.StrainBlock != 0));
        AxisLabels[size_t(c - 1)]->setEnabled(Controls.Enabled[size_t(c - 1)]);
    }
}

void TForm15::FormActivate() {
    Logic.FormActivate();
    Recaption();
}

void TForm15::Recaption() {
    const int lang = store_.Language;
    RecaptionShared(std::vector<QWidget*>(AxisLabels.begin(), AxisLabels.end()),
                    "Skalowanie wykresu sił wewnętrznych lub pokręć kółkiem",
                    "Internal forces diagram scaling or wheel around");
    SpeedButton1->setToolTip(PaletteText(lang, "Nałóż siatkę elementów na mapę", "Mesh of elements on maps"));
    SpeedButton2->setToolTip(PaletteText(lang, "Wykres typu diagram", "Graph of diagram type"));
    SpeedButton3->setToolTip(
        PaletteText(lang, "Pokaż wartości sił wewnętrznych", "Show of internal forces values"));
    SpeedButton4->setToolTip(PaletteText(lang, "Animacja prosta", "Simple animation"));
    SpeedButton5->setToolTip(PaletteText(lang, "Siły wewnętrzne w węzłach elementów lub w środku elementu",
                                         "Internal forces in nodes of elements or in centre of element"));
    SpeedButton6->setToolTip(PaletteText(lang, "Uśredniaj wartości sił wewnętrznych w węzłach",
                                         "Average internal forces in nodes"));
    SpeedButton7->setToolTip(PaletteText(lang, "Pokaż siły wewnętrzne w układzie lokalnym lub globalnym",
                                         "Show internal forces in local or global coordinate system"));
    SpeedButton8->setToolTip(PaletteText(lang, "Włącz tryb wielowykresowy", "Turn on multi-graph mode"));
    SpeedButton10->setToolTip(PaletteText(lang, "Wykres typu mapa kolorowa", "Graph of colour map type"));
    SpeedButton11->setToolTip(PaletteText(lang, "Animacja po schematach", "Animation by schemes"));
    CheckBox1->setToolTip(PaletteText(lang, "&Wektor", "&Vector"));
    CheckBox2->setToolTip(PaletteText(lang, "&Legenda", "&Legend"));
    TrackBar1->setToolTip(PaletteText(lang, "Popraw jakość mapy sił wewnętrznych", "Improving maps quality"));
    Sync();
}

void TForm15::ResultsStateDisplay(bool otherThanBars) {
    Logic.ResultsStateDisplay(otherThanBars);
    Recaption();
}

void TForm15::Form15Rozwin() {
    Rozwin(uint8_t(Force));
}

void TForm15::Form15Zwin() {
    Zwin(ElementPaletteParkTop);
}

void TForm15::FormClose() {
    Form15Zwin();
    Logic.FormClose();
    Sync();
}

void TForm15::BitBtn2Click() {
    Run([this] { Logic.BitBtn2Click(); });
}

} // namespace kelta
