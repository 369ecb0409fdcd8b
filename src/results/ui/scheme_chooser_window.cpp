/*
 * Lets the user tick result schemes and hands the ticked set to one follow-up action. FormActivate
 * rebuilds the state's chooser rows and the visible list from the same names, so row k of one is
 * row k of the other. From then on each change of a tick is copied into the state by StoreTicks,
 * and OK reads its schemes from there. Tag, set before OK is pressed, selects the hook that runs;
 * each hook is tested first, so an unset one is skipped.
 */
#include "results/ui/scheme_chooser_window.h"
#include "core/language.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model_store.h"
#include "core/ui/captions.h"
#include "results/palette_handlers.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

// More ticked rows than this are refused; the section chart takes 16 of them.
constexpr int MostTicked = 32;
constexpr int MostChartSeries = 16;

} // namespace

TObwiednia::TObwiednia(ModelStore& store, ResultViewState& state, QWidget* parent)
    : QDialog(parent), store_(store), state_(state) {
    setObjectName(QStringLiteral("Obwiednia"));
    MarkAsWindow(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(466, 235);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BitBtn1 = button("BitBtn1");
    BitBtn1->setDefault(true);
    Button1 = button("Button1");
    Button2 = button("Button2");
    BitBtn2 = button("BitBtn2");
    BitBtn3 = button("BitBtn3");
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {BitBtn1, Button1, Button2, BitBtn3, BitBtn2}) side->addWidget(b);
    side->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addWidget(CheckListBox1, 1);
    row->addLayout(side);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Ticks reach the state as they change, not only on OK, so Cancel closes the window without
    // taking them back.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { StoreTicks(); });
    Recaption();
}

void TObwiednia::showEvent(QShowEvent* event) {
    Recaption();
    QDialog::showEvent(event);
}

void TObwiednia::Recaption() {
    const int l = store_.Language;
    setWindowTitle(Tr(l, "Wybór schematów", "Choice of schemes"));
    BitBtn1->setText(QStringLiteral("&OK"));
    Button1->setText(Tr(l, "&Wybierz wszystkie", "Select &ALL"));
    Button2->setText(Tr(l, "O&dznacz wszystkie", "&Deselect ALL"));
    BitBtn2->setText(Tr(l, "&Anuluj", "&Cancel"));
    BitBtn3->setText(Tr(l, "W&yłącz tryb", "&Turn off"));
}

// Recaption is called here as well because showEvent does not come again for a window that is
// already visible.
void TObwiednia::FormActivate() {
    Recaption();
    FillSchemeChooser(state_.Chooser, Hooks.SchemeNames ? Hooks.SchemeNames() : std::vector<QString>{});
    // Adding an item and setting its flags would fire itemChanged and make StoreTicks write a
    // half-built list into the state.
    const QSignalBlocker quiet(CheckListBox1);
    CheckListBox1->clear();
    for (const SchemeChooserRow& r : state_.Chooser.Rows) {
        auto* item = new QListWidgetItem(r.Text(), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TObwiednia::Show() {
    // Refilled also when it is open already, so that schemes appended since
    // are in the list.
    FormActivate();
    show();
    raise();
}

void TObwiednia::StoreTicks() {
    // Both counts bound the loop, so a list and a state of different lengths never index past
    // either one.
    for (int k = 0; k < CheckListBox1->count() && k < state_.Chooser.Count(); ++k)
        state_.Chooser.Rows[size_t(k)].Checked = CheckListBox1->item(k)->checkState() == Qt::Checked;
}

// Changing the check state fires itemChanged, which stores the ticks; a row outside 1..count is
// ignored.
void TObwiednia::TickRow(int k, bool on) {
    if (k < 1 || k > CheckListBox1->count()) return;
    CheckListBox1->item(k - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TObwiednia::BitBtn1Click() {
    StoreTicks();
    // The limit is tested before anything runs: 32 ticked schemes pass, while 33 give the message
    // and leave the window open with its ticks.
    const std::vector<int> ticked = state_.Chooser.CheckedSchemes();
    if (int(ticked.size()) > MostTicked) {
        if (Hooks.Information)
            Hooks.Information(
                Tr(store_.Language, "Zaznacz maksymalnie 32 schematy", "Check only less then 32 schemes"));
        return;
    }
    switch (Tag) {
    case 0:
        if (Hooks.DrawElementComponent) Hooks.DrawElementComponent();
        break;
    case 10:
        if (Hooks.Repaint) Hooks.Repaint();
        break;
    case 20:
        // The chart takes the leading schemes of the list: with 20 ticked the first 16 are passed,
        // with 5 all five.
        if (Hooks.SectionChart)
            Hooks.SectionChart(std::vector<int>(ticked.begin(),
                                                ticked.begin() + std::min<size_t>(ticked.size(), MostChartSeries)));
        break;
    // Another tag runs no action, but the window still closes and ZoomMode is still called.
    default:
        break;
    }
    close();
    if (Hooks.ZoomMode) Hooks.ZoomMode();
}

void TObwiednia::BitBtn2Click() {
    close();
}

void TObwiednia::Button1Click() {
    for (int k = 1; k <= CheckListBox1->count(); ++k) TickRow(k, true);
}

void TObwiednia::Button2Click() {
    for (int k = 1; k <= CheckListBox1->count(); ++k) TickRow(k, false);
}

void TObwiednia::BitBtn3Click() {
    if (Hooks.TurnOffMultiGraph) Hooks.TurnOffMultiGraph();
    close();
}

} // namespace kelta
