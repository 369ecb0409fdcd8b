// The model window's switches of what the drawing shows besides the model:
// the group "Numerowanie" on the page "Model", the group "Obciążenia i
// podpory" and "Przerysuj" on the page "Edycja", and their twins on the page
// "Widok"; with the handlers that keep the twins in step and redraw.

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <utility>

#include "core/input_wait.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/orientation.h"
#include "editor/ui/model_window.h"
#include "view/selection.h"

namespace kelta {

void TForm2::BuildLabelControls() {
    // The switches of the model scene's label layers, in layer order.
    for (int k = 0; k < 12; ++k) {
        auto* box = RibbonControl<QCheckBox>(LabelLayers()[size_t(k)].CheckBox);
        numbering_.Labels[size_t(k)] = box;
        // Each switch redraws; the model scene reads them all. "Orientacja"
        // draws its marks over the picture instead.
        if (LabelLayers()[size_t(k)].Layer == LabelLayer::Orientation)
            connect(box, &QCheckBox::toggled, this, [this] { CheckBox12Click(); });
        else
            connect(box, &QCheckBox::toggled, this, [this] { Repaint(); });
    }
    // Releasing the mouse on "Punktów", "Linii" or "Powierzchni" (after the
    // click changed it) sets the "Nie numeruj" box of the points, lines or
    // surfaces window to the opposite.
    const std::pair<LabelLayer, int> noNumbering[] = {
        {LabelLayer::Points, 4}, {LabelLayer::Lines, 8}, {LabelLayer::Surfaces, 9}};
    for (auto [layer, form] : noNumbering) {
        QCheckBox* box = numbering_.Labels[size_t(layer)];
        connect(box, &QCheckBox::released, this,
                [this, box, form] { nb_.Get<ObjectWindowFields>().SetNoNumbering(form, !box->isChecked()); });
    }
    numbering_.MeshNodes = RibbonControl<QCheckBox>(Ribbon::CheckBox21);
    connect(numbering_.MeshNodes, &QCheckBox::toggled, this, [this] { NumerowanieWezlow(); });
    numbering_.MeshElements = RibbonControl<QCheckBox>(Ribbon::CheckBox20);
    connect(numbering_.MeshElements, &QCheckBox::toggled, this, [this] { NumerowanieElementow(); });
    numbering_.Unselect = RibbonControl<QToolButton>(Ribbon::SpeedButton13);
    connect(numbering_.Unselect, &QToolButton::clicked, this, [this] { SpeedButton13Click(); });

    // "Pokaż obciążenia", "Pokaż podpory" and "Wartości", down and checked at start.
    numbering_.ShowLoads = RibbonControl<QToolButton>(Ribbon::SpeedButton50);
    numbering_.ShowSupports = RibbonControl<QToolButton>(Ribbon::SpeedButton51);
    numbering_.LoadValues = RibbonControl<QCheckBox>(Ribbon::CheckBox8);
    CheckBox5 = RibbonControl<QCheckBox>(Ribbon::CheckBox5);
    numbering_.ShowLoads->setChecked(true);
    numbering_.ShowSupports->setChecked(true);
    numbering_.LoadValues->setChecked(store_.Options.LoadValues);
    CheckBox5->setChecked(store_.Options.SupportValues);
    connect(numbering_.ShowLoads, &QToolButton::clicked, this, [this] { SpeedButton50Click(); });
    connect(numbering_.ShowSupports, &QToolButton::clicked, this, [this] { SpeedButton51Click(); });
    SpeedButton15 = RibbonControl<QToolButton>(Ribbon::SpeedButton15);
    connect(SpeedButton15, &QToolButton::clicked, this, [this] { PokazSamaSiatke(); });

    // The twins on the page "Widok": each gives its state to its original,
    // whose handler then runs.
    numbering_.ShowLoadsView = RibbonControl<QToolButton>(Ribbon::SpeedButton106);
    SpeedButton109 = RibbonControl<QToolButton>(Ribbon::SpeedButton109);
    CheckBox19 = RibbonControl<QCheckBox>(Ribbon::CheckBox19);
    CheckBox22 = RibbonControl<QCheckBox>(Ribbon::CheckBox22);
    CheckBox19->setChecked(numbering_.LoadValues->isChecked());
    CheckBox22->setChecked(CheckBox5->isChecked());
    // A state set from code runs the box's handler when it changes, so each
    // twin's copy stops at the first box that keeps its state.
    connect(numbering_.LoadValues, &QCheckBox::toggled, this, [this] { CheckBox8Click(); });
    connect(CheckBox19, &QCheckBox::toggled, this, [this] { CheckBox19Click(); });
    connect(CheckBox5, &QCheckBox::toggled, this, [this] { CheckBox5Click(); });
    connect(CheckBox22, &QCheckBox::toggled, this, [this] { CheckBox22Click(); });
    numbering_.ShowLoadsView->setChecked(true);
    SpeedButton109->setChecked(true);
    connect(numbering_.ShowLoadsView, &QToolButton::clicked, this, [this](bool down) {
        numbering_.ShowLoads->setChecked(down);
        SpeedButton50Click();
    });
    connect(SpeedButton109, &QToolButton::clicked, this, [this](bool down) {
        numbering_.ShowSupports->setChecked(down);
        SpeedButton51Click();
    });
    SpeedButton86 = RibbonControl<QToolButton>(Ribbon::SpeedButton86);
    connect(SpeedButton86, &QToolButton::clicked, this, [this] { PokazSamaSiatke(); });
}

bool TForm2::LabelLayerChecked(LabelLayer l) const {
    const int k = int(l);
    return k >= 0 && k < 12 && numbering_.Labels[size_t(k)]->isChecked();
}

bool TForm2::MeshNumbersChecked(int kind) const {
    return kind == 1 ? numbering_.MeshNodes->isChecked() : kind == 2 && numbering_.MeshElements->isChecked();
}

bool TForm2::ShowLoadsDown() const {
    return numbering_.ShowLoads->isChecked();
}

bool TForm2::ShowSupportsDown() const {
    return numbering_.ShowSupports->isChecked();
}

void TForm2::SpeedButton50Click() {
    store_.LoadArrowScale = 1.0f;
    numbering_.ShowLoadsView->setChecked(numbering_.ShowLoads->isChecked());
    SetofByte& filter = store_.Counters.LoadFilter;
    if (!numbering_.ShowLoads->isChecked()) {
        filter.Clear();
    } else if (store_.Settings.MeshView) {
        nb_.Get<ResultPaletteSwitches>().UntickVectorSwitch();
        if (filter.Empty()) filter = SetofByte{0};
    }
    Repaint();
}

void TForm2::SpeedButton51Click() {
    SpeedButton109->setChecked(numbering_.ShowSupports->isChecked());
    if (store_.Settings.MeshView) {
        store_.Counters.SupportFilter.Clear();
        if (numbering_.ShowSupports->isChecked()) store_.Counters.SupportFilter.Include(0);
    }
    Repaint();
}

void TForm2::AddToggleTwins() {
    // "Elementy" and "Węzły" of the page "Widok" give their state to the
    // boxes of "Numerowanie", whose handlers then run.
    CheckBox23 = RibbonControl<QCheckBox>(Ribbon::CheckBox23);
    CheckBox24 = RibbonControl<QCheckBox>(Ribbon::CheckBox24);
    connect(CheckBox23, &QCheckBox::toggled, this,
            [this](bool on) { numbering_.MeshElements->setChecked(on); });
    connect(CheckBox24, &QCheckBox::toggled, this, [this](bool on) { numbering_.MeshNodes->setChecked(on); });
    // "Bez tła" of "Widok" and of "Model" copy each other; no redraw.
    CheckBox18 = RibbonControl<QCheckBox>(Ribbon::CheckBox18);
    connect(charts_.NoBackground, &QCheckBox::toggled, this, [this](bool on) { CheckBox18->setChecked(on); });
    connect(CheckBox18, &QCheckBox::toggled, this, [this](bool on) { charts_.NoBackground->setChecked(on); });
}

// A setting of the options dialog and its box there; the box's own handler
// does not run, so it does not copy the setting back into these boxes while
// their twins are being set.
void TForm2::SetOptionsBox(QCheckBox* TPagesDlg::*member, bool on, bool& setting) {
    if (QCheckBox* box = PagesDlg ? PagesDlg->*member : nullptr) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    setting = on;
}

void TForm2::CheckBox8Click() {
    const bool on = numbering_.LoadValues->isChecked();
    SetOptionsBox(&TPagesDlg::WartosciObciazen1, on, store_.Options.LoadValues);
    CheckBox19->setChecked(on);
    if (!numbering_.ShowLoads->isChecked()) return;
    if (!on)
        Repaint();
    else if (LoadValuesHook)
        LoadValuesHook(); // added to what is shown, not redrawn
}

void TForm2::CheckBox19Click() {
    numbering_.LoadValues->setChecked(CheckBox19->isChecked());
    CheckBox8Click();
}

void TForm2::CheckBox5Click() {
    const bool on = CheckBox5->isChecked();
    SetOptionsBox(&TPagesDlg::WartosciWB, on, store_.Options.SupportValues);
    CheckBox22->setChecked(on);
    if (!numbering_.ShowSupports->isChecked()) return;
    if (on && store_.Settings.ModelView && SupportValuesHook)
        SupportValuesHook();
    else
        Repaint();
}

void TForm2::CheckBox22Click() {
    const bool on = CheckBox22->isChecked();
    SetOptionsBox(&TPagesDlg::WartosciWB, on, store_.Options.SupportValues);
    CheckBox5->setChecked(on);
}

void TForm2::CheckBox12Click() {
    if (!numbering_.Labels[size_t(LabelLayer::Orientation)]->isChecked()) {
        Repaint();
        return;
    }
    Orientacja1Click();
    if (FormPaintHook) FormPaintHook();
}

void TForm2::OptionsChanged() {
    // The options dialog changed the settings: the boxes show them without
    // running their handlers.
    const QSignalBlocker q1(CheckBox5), q2(CheckBox22), q3(numbering_.LoadValues), q4(CheckBox19);
    CheckBox5->setChecked(store_.Options.SupportValues);
    CheckBox22->setChecked(store_.Options.SupportValues);
    numbering_.LoadValues->setChecked(store_.Options.LoadValues);
    CheckBox19->setChecked(store_.Options.LoadValues);
}

void TForm2::NumerowanieWezlow() {
    if (numbering_.MeshNodes->isChecked() && MeshNumbersHook) MeshNumbersHook(1);
    Repaint();
}

void TForm2::NumerowanieElementow() {
    if (numbering_.MeshElements->isChecked() && MeshNumbersHook) MeshNumbersHook(2);
    Repaint();
}

void TForm2::SpeedButton13Click() {
    // Each switch turned off runs its own handler, which redraws.
    for (QCheckBox* box : numbering_.Labels)
        if (box->isChecked()) box->setChecked(false);
    for (QCheckBox* box : {numbering_.MeshElements, numbering_.MeshNodes, CheckBox23, CheckBox24})
        if (box->isChecked()) box->setChecked(false);
    for (int i = 1; i <= store_.Header.N; ++i)
        store_.Obj(i).Selected = 0;
    Repaint();
}

void TForm2::PokazSamaSiatke() {
    setCursor(Qt::ArrowCursor);
    SetModelWindowEnabled(false);
    const bool trace = store_.Options.Trace;
    store_.Options.Trace = false;
    nb_.Get<ResultPaletteSwitches>().CheckFalse();
    form1_.UstawTryb(Zoom);
    nb_.Get<ResultPaletteSwitches>().SetNodeColourMapMode(0);
    nb_.Get<ResultPaletteSwitches>().SetNodeMode(true);
    nb_.Get<SolidViewServices>().ReleaseSolidView(store_);
    nb_.Get<ResultPaletteSwitches>().UntickVectorSwitch();
    const bool modelView = PokazSamaSiatkeStore(store_, nb_);
    if (modelView) {
        if (store_.Settings.MeshView && modelCommands_.Mesh->isChecked()) {
            modelCommands_.Mesh->setChecked(false);
            SpeedButton6Click(false);
        }
        // One redraw for each object numbering switch that is on.
        for (int k = 0; k < 6; ++k)
            if (numbering_.Labels[size_t(k)]->isChecked()) Repaint();
        store_.Header.PickFieldIndexLine = 0;
        store_.Header.PickFieldIndexSurface = 0;
        store_.Header.PickFieldIndexSolid = 0;
    } else {
        nb_.Get<ResultCharts>().Czysc_PowtorzWykres();
    }
    SetModelWindowEnabled(true);
    MouseKBDClear();
    store_.Options.Trace = trace;
    SpeedButton13Click();
}

void TForm2::ShowLoadFilter(int member) {
    store_.Counters.LoadFilter.Clear();
    Repaint();
    store_.Counters.LoadFilter.Include(member);
    store_.LoadArrowScale = 1.0f;
    nb_.Get<ResultPaletteSwitches>().UntickVectorSwitch();
    if (LoadArrowsHook) LoadArrowsHook(0);
}

void TForm2::ShowSupportFilter(int member) {
    SetofByte& filter = store_.Counters.SupportFilter;
    if (member == 0) filter.Clear();
    filter.Include(member);
    if (SupportStrokesHook) SupportStrokesHook(member);
    Repaint();
}

void TForm2::Orientacja1Click() {
    const ViewState* view = ShownView ? ShownView() : nullptr;
    OffscreenBitmap* bitmap = ShownBitmap ? ShownBitmap() : nullptr;
    if (view && bitmap) kelta::Orientacja1Click(store_, *view, *bitmap);
}

bool TForm2::OrientacjaPowBrylModel(const ModelStore& store, int num) {
    const ViewState* view = ShownView ? ShownView() : nullptr;
    return view && kelta::OrientacjaPowBrylModel(store, *view, num);
}

bool TForm2::OrientacjaPretaModel(const ModelStore& store, int num) {
    const ViewState* view = ShownView ? ShownView() : nullptr;
    return view && kelta::OrientacjaPretaModel(store, *view, num);
}

void TForm2::PodpowiedziExecute() {
    frame_.Hints->setChecked(!frame_.Hints->isChecked());
}

} // namespace kelta
