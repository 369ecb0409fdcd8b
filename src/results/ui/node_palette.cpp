/*
 * Builds the node palette's controls and ties each of them to a handler of Logic. A click passes
 * through Run, which reads the sticky buttons into their flags, calls the handler and ends in
 * Sync, so the controls show whatever the handler left in the state. The constructor leaves the
 * palette hidden and with its first captions; FormActivate and ResultsStateDisplay bring the texts
 * and colours up to the current language. Sliding in and out is the base frame's work, to which
 * this class gives only the mouse mode and the parking height.
 */
#include "results/ui/node_palette.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/model_store.h"
#include "core/modes.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"

namespace kelta {

// The base comes first because everything below is laid out in its Body. Controls is declared
// before Logic in the class, so Logic is handed an object that already exists; keep that order.
TForm14::TForm14(ModelStore& store, ResultViewState& state, const PaletteHooks& hooks, QWidget* parent)
    : ResultPaletteFrame("TForm14", {"D", "I", "S", "P", "L"}, 19, 192, store, state, hooks, parent),
      Logic(store, state, Controls, hooks) {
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
    // The rotations' box takes its own column: the buttons of column 3 must
    // not lie over its caption.
    g->addWidget(Boxes[0], 0, 0, 1, 2);
    g->addWidget(Boxes[1], 0, 2);
    // Boxes 2..7 fill rows 1 and 2, three to a row: box 5 gives row 1 + 3 / 3 = 2 and column 3 % 3
    // = 0.
    for (int i = 2; i < 8; ++i)
        g->addWidget(Boxes[size_t(i)], 1 + (i - 2) / 3, (i - 2) % 3);

    static const char* const families[3] = {"przemieszczenia", "prędkości", "przyspieszenia"};
    // The three buttons exclude each other only through their common parent, Body. The colour
    // items are radio buttons too, but have a parent and a group of their own, so choosing a
    // colour count leaves the family alone.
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
    // This button and SpeedButton7 act once per click and hold no state, so neither is checkable
    // nor listed in Toggles.
    SpeedButton3->setCheckable(false);
    SpeedButton5 = SpeedButton(Body, "SpeedButton5", QStringLiteral("Value"));
    SpeedButton8 = SpeedButton(Body, "SpeedButton8", QStringLiteral("Multi"));
    SpeedButton1 = SpeedButton(Body, "SpeedButton1", QStringLiteral("Mesh"));
    SpeedButton4 = SpeedButton(Body, "SpeedButton4", QStringLiteral("Anim"));
    SpeedButton11 = SpeedButton(Body, "SpeedButton11", QStringLiteral("AnimS"));
    SpeedButton7 = SpeedButton(Body, "SpeedButton7", QStringLiteral("▸"));
    SpeedButton7->setCheckable(false);
    // Qt emits toggled before clicked, so the partner of a pressed button is already up when Run
    // reads the buttons, and the two flags of a pair never reach the handler both set.
    MayAllBeUpGroup({SpeedButton5, SpeedButton8});
    MayAllBeUpGroup({SpeedButton1, SpeedButton4, SpeedButton11});
    // Despite its name, col counts rows: 3 - 3 = 0 up to 4, all in grid column 3. SpeedButton1
    // follows in row 5.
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

    // These handlers call Logic directly because the base already wraps the colour groups and the
    // clear button in Run. The call must stand before the placing below and before Sync, which
    // both use the controls it makes.
    MakeSharedControls([this](int position) { Logic.UpDown1MouseUp(position); },
                       [this](bool rgb, int item) { Logic.ColourGroupClick(rgb, item); },
                       [this] { Logic.BitBtn2Click(); });
    g->addWidget(RadioGroup2, 0, 5, 3, 1);
    g->addWidget(RadioGroup1, 3, 5, 3, 1);
    g->addWidget(UpDownUp, 3, 6);
    g->addWidget(UpDownDown, 4, 6);
    g->addWidget(BitBtn2, 6, 0, 1, 3);

    // Mouse moves over the strip keep arriving while the palette is open; the test of Tag lets
    // only the first one set the mode and slide the palette.
    StripHovered = [this] {
        if (Tag == 0) Form14Rozwin();
    };
    StripClicked = [this] { Form14Zwin(); };
    Touched = [this] { Logic.FormClick(); };
    // The pairs hold plain addresses inside the view state and Controls, so both must stay in
    // place as long as the palette lives. A new sticky button needs a pair here, or Run would
    // neither read it nor show it again.
    NodePaletteState& p = state_.Palettes.Node;
    Toggles = {{SpeedButton10, &p.Map},         {SpeedButton2, &p.Diag}, {SpeedButton5, &p.Value},
               {SpeedButton8, &p.Multi},        {SpeedButton1, &p.Mesh}, {SpeedButton4, &Controls.Anim},
               {SpeedButton11, &Controls.AnimS}};
    // Possible only now that all boxes, buttons and pairs exist, since Sync tests none of them for
    // null.
    Sync();
    hide();
}

void TForm14::Sync() {
    for (int i = 0; i < 8; ++i)
        SetDown(Boxes[size_t(i)], Controls.Checked[size_t(i)]);
    SyncShared(Controls.RgbItem, Controls.BwItem);
    // A counter outside 1..3 still shows a family, 0 the first and 7 the third; the counter itself
    // is left as it is.
    const int family = std::clamp(store_.Counters.ResultFamily, 1, 3);
    // Qt refuses to uncheck the checked button of an exclusive set, so going from family 1 to 3
    // the first pass changes nothing, and the old button goes up when the third is put down.
    for (int f = 0; f < 3; ++f)
        SetDown(Families[size_t(f)], f + 1 == family);
}

// Logic runs first, so that the Sync closing Recaption shows the state it leaves.
void TForm14::FormActivate() {
    Logic.FormActivate();
    Recaption();
}

void TForm14::Recaption() {
    const int lang = store_.Language;
    // These are the widgets that take the side-panel font's colour. Boxes 2..7 are among them,
    // though their axis captions are the same in both languages and are not set again below.
    std::vector<QWidget*> texts(Boxes.begin(), Boxes.end());
    texts.insert(texts.end(), Families.begin(), Families.end());
    RecaptionShared(texts, "Skalowanie wykresu przemieszczeń lub pokręć kółkiem",
                    "Displacements diagram scaling or wheel around");
    Boxes[0]->setText(PaletteText(lang, "Translacyjne", "Translation"));
    Boxes[1]->setText(PaletteText(lang, "Rotacyjne", "Rotation"));
    Families[0]->setText(PaletteText(lang, "Przemieszczenia", "Displacements"));
    Families[1]->setText(PaletteText(lang, "Prędkości", "Velocities"));
    Families[2]->setText(PaletteText(lang, "Przyspieszenia", "Accelerations"));
    SpeedButton10->setToolTip(PaletteText(lang, "Wykres typu mapa kolorowa", "Graph of colour map type"));
    SpeedButton2->setToolTip(PaletteText(lang, "Wykres typu diagram", "Graph of diagram type"));
    SpeedButton3->setToolTip(PaletteText(lang, "Skala rzeczywista 1:1", "Real scale 1:1"));
    SpeedButton4->setToolTip(PaletteText(lang, "Animacja prosta", "Simple animation"));
    SpeedButton5->setToolTip(
        PaletteText(lang, "Pokaż wartości przemieszczeń", "Show of displacements values"));
    SpeedButton8->setToolTip(PaletteText(lang, "Włącz tryb wielowykresowy", "Turn on multi-graph mode"));
    SpeedButton11->setToolTip(PaletteText(lang, "Animacja po schematach", "Animation by schemes"));
    Sync();
}

void TForm14::ResultsStateDisplay() {
    Logic.ResultsStateDisplay();
    Recaption();
}

void TForm14::Form14Rozwin() {
    Rozwin(uint8_t(Disp));
}

void TForm14::Form14Zwin() {
    Zwin(NodePaletteParkTop);
}

// This does not go through Run, so the buttons are not read into their flags; the closing Sync
// shows what Logic leaves there.
void TForm14::FormClose() {
    Form14Zwin();
    Logic.FormClose();
    Sync();
}

// Takes the same way through Run as a click on the button itself, for callers in code.
void TForm14::BitBtn2Click() {
    Run([this] { Logic.BitBtn2Click(); });
}

} // namespace kelta
