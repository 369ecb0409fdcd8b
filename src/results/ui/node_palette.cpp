#include "results/ui/node_palette.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/model_store.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

QString Pick(int language, const char* pl, const char* en) {
    return QString::fromUtf8(language == 0 ? pl : en);
}

} // namespace

TForm14::TForm14(ModelStore& store, ResultViewState& state, const PaletteHooks& hooks, QWidget* parent)
    : ResultPaletteFrame("TForm14", {"D", "I", "S", "P", "L"}, 19, 192, parent),
      Logic(store, state, Controls, hooks), store_(store), state_(state), hooks_(hooks) {
    auto* g = new QGridLayout(Body);
    g->setContentsMargins(4, 2, 4, 2);
    g->setSpacing(2);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(13);
    bold.setBold(true);
    static const char* const captions[8] = {"Translacyjne", "Rotacyjne", "x", "y", "z", "φx", "φy", "φz"};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QCheckBox(QString::fromUtf8(captions[i]), Body);
        b->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        b->setFont(bold);
        Boxes[size_t(i)] = b;
        // The release chooses: the box's own toggle is overridden.
        connect(b, &QCheckBox::clicked, this, [this, i] { Run([this, i] { Logic.CheckBoxMouseUp(i); }); });
    }
    g->addWidget(Boxes[0], 0, 0, 1, 2);
    g->addWidget(Boxes[1], 0, 2, 1, 2);
    for (int i = 2; i < 8; ++i)
        g->addWidget(Boxes[size_t(i)], 1 + (i - 2) / 3, (i - 2) % 3);

    static const char* const families[3] = {"przemieszczenia", "prędkości", "przyspieszenia"};
    for (int f = 0; f < 3; ++f) {
        auto* r = new QRadioButton(QString::fromUtf8(families[f]), Body);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(f + 1));
        Families[size_t(f)] = r;
        g->addWidget(r, 3 + f, 0, 1, 3);
        connect(r, &QRadioButton::clicked, this,
                [this, f] { Run([this, f] { Logic.RadioButtonClick(f + 1); }); });
    }

    SpeedButton10 = SpeedButton(Body, "SpeedButton10", QStringLiteral("Map"));
    SpeedButton2 = SpeedButton(Body, "SpeedButton2", QStringLiteral("Diag"));
    SpeedButton3 = SpeedButton(Body, "SpeedButton3", QStringLiteral("(1:1)"));
    SpeedButton3->setCheckable(false);
    SpeedButton5 = SpeedButton(Body, "SpeedButton5", QStringLiteral("Value"));
    SpeedButton8 = SpeedButton(Body, "SpeedButton8", QStringLiteral("Multi"));
    SpeedButton1 = SpeedButton(Body, "SpeedButton1", QStringLiteral("Mesh"));
    SpeedButton4 = SpeedButton(Body, "SpeedButton4", QStringLiteral("Anim"));
    SpeedButton11 = SpeedButton(Body, "SpeedButton11", QStringLiteral("AnimS"));
    SpeedButton7 = SpeedButton(Body, "SpeedButton7", QStringLiteral("▸"));
    SpeedButton7->setCheckable(false);
    MayAllBeUpGroup({SpeedButton5, SpeedButton8});
    MayAllBeUpGroup({SpeedButton1, SpeedButton4, SpeedButton11});
    int col = 3;
    for (QToolButton* b : {SpeedButton10, SpeedButton2, SpeedButton3, SpeedButton5, SpeedButton8})
        g->addWidget(b, col++ - 3, 3);
    g->addWidget(SpeedButton1, 5, 3);
    g->addWidget(SpeedButton4, 3, 4);
    g->addWidget(SpeedButton11, 4, 4);
    auto* more = new QLabel(QStringLiteral("more..."), Body);
    g->addWidget(more, 5, 4);
    g->addWidget(SpeedButton7, 6, 4);
    connect(SpeedButton10, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton10Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton3Click(); }); });
    connect(SpeedButton5, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton5Click(); }); });
    connect(SpeedButton8, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton8Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton1Click(); }); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { Run([this] { Logic.AnimationClick(1); }); });
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { Run([this] { Logic.AnimationClick(2); }); });
    connect(SpeedButton7, &QToolButton::clicked, this,
            [this] { Run([this] { Logic.SpeedButton7Click(); }); });

    RadioGroup2 = new ColourCountGroup("RadioGroup2", QStringLiteral("RGB"), Body);
    RadioGroup1 = new ColourCountGroup("RadioGroup1", QStringLiteral("B-W"), Body);
    g->addWidget(RadioGroup2, 0, 5, 3, 1);
    g->addWidget(RadioGroup1, 3, 5, 3, 1);
    RadioGroup2->Clicked = [this](int item) { Run([this, item] { Logic.ColourGroupClick(true, item); }); };
    RadioGroup1->Clicked = [this](int item) { Run([this, item] { Logic.ColourGroupClick(false, item); }); };

    // UpDown1: two arrows over a position 0..2 that goes back to 1.
    UpDownUp = new QToolButton(Body);
    UpDownUp->setObjectName(QStringLiteral("UpDown1Up"));
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = new QToolButton(Body);
    UpDownDown->setObjectName(QStringLiteral("UpDown1Down"));
    UpDownDown->setArrowType(Qt::DownArrow);
    g->addWidget(UpDownUp, 3, 6);
    g->addWidget(UpDownDown, 4, 6);
    connect(UpDownUp, &QToolButton::released, this, [this] { Logic.UpDown1MouseUp(2); });
    connect(UpDownDown, &QToolButton::released, this, [this] { Logic.UpDown1MouseUp(0); });

    BitBtn2 = new QPushButton(QStringLiteral("&Wyczyść"), Body);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    g->addWidget(BitBtn2, 6, 0, 1, 3);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    StripHovered = [this] {
        if (Tag == 0) Form14Rozwin();
    };
    StripClicked = [this] { Form14Zwin(); };
    Touched = [this] { Logic.FormClick(); };
    Wheel = [this](bool up) {
        if (up && hooks_.WheelUp) hooks_.WheelUp();
        if (!up && hooks_.WheelDown) hooks_.WheelDown();
    };
    Sync();
    hide();
}

void TForm14::ReadButtons() {
    NodePaletteState& p = state_.Palettes.Node;
    p.Map = SpeedButton10->isChecked();
    p.Diag = SpeedButton2->isChecked();
    p.Value = SpeedButton5->isChecked();
    p.Multi = SpeedButton8->isChecked();
    p.Mesh = SpeedButton1->isChecked();
    Controls.Anim = SpeedButton4->isChecked();
    Controls.AnimS = SpeedButton11->isChecked();
}

void TForm14::Run(const std::function<void()>& handler) {
    ReadButtons();
    handler();
    Sync();
}

void TForm14::Sync() {
    const NodePaletteState& p = state_.Palettes.Node;
    auto set = [](QAbstractButton* b, bool on) {
        const QSignalBlocker block(b);
        b->setChecked(on);
    };
    for (int i = 0; i < 8; ++i)
        set(Boxes[size_t(i)], Controls.Checked[size_t(i)]);
    set(SpeedButton10, p.Map);
    set(SpeedButton2, p.Diag);
    set(SpeedButton5, p.Value);
    set(SpeedButton8, p.Multi);
    set(SpeedButton1, p.Mesh);
    set(SpeedButton4, Controls.Anim);
    set(SpeedButton11, Controls.AnimS);
    const int family = std::clamp(store_.Counters.ResultFamily, 1, 3);
    for (int f = 0; f < 3; ++f)
        set(Families[size_t(f)], f + 1 == family);
    RadioGroup2->SetItemIndex(Controls.RgbItem);
    RadioGroup1->SetItemIndex(Controls.BwItem);
}

void TForm14::FormActivate() {
    Logic.FormActivate();
    Recaption();
}

void TForm14::Recaption() {
    const int lang = store_.Language;
    const QRgb panel = store_.Appearance.Colours[ColourSlot::Panel];
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(panel));
    setPalette(pal);
    const QColor font = QColor::fromRgb(PlatformToRgb(store_.Appearance.Fonts[1].Colour));
    for (QWidget* w :
         std::initializer_list<QWidget*>{Boxes[0], Boxes[1], Boxes[2], Boxes[3], Boxes[4], Boxes[5], Boxes[6],
                                         Boxes[7], Families[0], Families[1], Families[2]}) {
        QPalette wp = w->palette();
        wp.setColor(QPalette::WindowText, font);
        w->setPalette(wp);
    }
    BitBtn2->setText(Pick(lang, "&Wyczyść", "&Clear"));
    Boxes[0]->setText(Pick(lang, "Translacyjne", "Translation"));
    Boxes[1]->setText(Pick(lang, "Rotacyjne", "Rotation"));
    Families[0]->setText(Pick(lang, "Przemieszczenia", "Displacements"));
    Families[1]->setText(Pick(lang, "Prędkości", "Velocities"));
    Families[2]->setText(Pick(lang, "Przyspieszenia", "Accelerations"));
    SpeedButton10->setToolTip(Pick(lang, "Wykres typu mapa kolorowa", "Graph of colour map type"));
    SpeedButton2->setToolTip(Pick(lang, "Wykres typu diagram", "Graph of diagram type"));
    SpeedButton3->setToolTip(Pick(lang, "Skala rzeczywista 1:1", "Real scale 1:1"));
    SpeedButton4->setToolTip(Pick(lang, "Animacja prosta", "Simple animation"));
    SpeedButton5->setToolTip(Pick(lang, "Pokaż wartości przemieszczeń", "Show of displacements values"));
    SpeedButton8->setToolTip(Pick(lang, "Włącz tryb wielowykresowy", "Turn on multi-graph mode"));
    SpeedButton11->setToolTip(Pick(lang, "Animacja po schematach", "Animation by schemes"));
    const QString updown = Pick(lang, "Skalowanie wykresu przemieszczeń lub pokręć kółkiem",
                                "Displacements diagram scalling or wheel around");
    UpDownUp->setToolTip(updown);
    UpDownDown->setToolTip(updown);
    Sync();
}

void TForm14::ResultsStateDisplay() {
    Logic.ResultsStateDisplay();
    Recaption();
}

void TForm14::Form14Rozwin() {
    if (hooks_.SetMode) hooks_.SetMode(uint8_t(16)); // Disp
    PaletteFrame f = Frame();
    f = SlideIn(f);
    SetFrame(f);
    if (SetWheelTarget) SetWheelTarget();
    raise();
    update();
}

void TForm14::Form14Zwin() {
    const bool wasOpen = Tag == 1;
    SetFrame(SlideOut(Frame(), WindowWidth ? WindowWidth() : parentWidget()->width(), NodePaletteParkTop));
    if (wasOpen) {
        if (hooks_.SetMode) hooks_.SetMode(uint8_t(0)); // Zoom
        if (hooks_.Focus) hooks_.Focus();
    }
    if (ResultsLoaded && ResultsLoaded()) raise();
    update();
}

void TForm14::FormClose() {
    Form14Zwin();
    Logic.FormClose();
    Sync();
}

void TForm14::BitBtn2Click() {
    ReadButtons();
    Logic.BitBtn2Click();
    Sync();
}

} // namespace kelta
