// The model window's switches of what the drawing shows besides the model:
// the group "Numerowanie" on the page "Model", the group "Obciążenia i
// podpory" and "Przerysuj" on the page "Edycja", and their twins on the page
// "Widok"; with the handlers that keep the twins in step and redraw.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "core/input_wait.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/orientation.h"
#include "editor/ui/model_window.h"
#include "editor/ui/model_window_texts.h"
#include "view/selection.h"

namespace kelta {

namespace {

const CaptionText LabelCaptions[] = {
    {"GroupNumerowanie", "Numerowanie", "Numerowanie"},
    {"CheckBox1", "Punktów", "Punktów"},
    {"CheckBox3", "Linii", "Linii"},
    {"CheckBox10", "Podziału linii", "Podziału linii"},
    {"CheckBox6", "Multilinii", "Multilinii"},
    {"CheckBox7", "Powierzchni", "Powierzchni"},
    {"CheckBox9", "Brył", "Brył"},
    {"CheckBox11", "Typ obiektu", "Typ obiektu"},
    {"CheckBox12", "Orientacja", "Orientacja"},
    {"CheckBox13", "Materiał", "Materiał"},
    {"CheckBox14", "Materiał kolor", "Materiał kolor"},
    {"CheckBox15", "Parametry", "Parametry"},
    {"CheckBox16", "Parametry NL", "Parametry NL"},
    {"CheckBox21", "Węzły", "Węzły"},
    {"CheckBox20", "Elementy", "Elementy"},
    {"SpeedButton13", "Unselect", "Unselect"},
    {"GroupObciazeniaPodpory", "Obciążenia i podpory", "Obciążenia i podpory"},
    {"GroupObciazeniaPodporyWidok", "Obciążenia i podpory", "Obciążenia i podpory"},
    {"SpeedButton50", "Pokaż obciążenia", "Pokaż obciążenia"},
    {"SpeedButton106", "Pokaż obciążenia", "Pokaż obciążenia"},
    {"SpeedButton51", "Pokaż podpory", "Pokaż podpory"},
    {"SpeedButton109", "Pokaż podpory", "Pokaż podpory"},
    {"CheckBox5", "Wartości", "Wartości"},
    {"CheckBox8", "Wartości", "Wartości"},
    {"CheckBox19", "Wartości", "Wartości"},
    {"CheckBox22", "Wartości", "Wartości"},
    {"CheckBox23", "Elementy", "Elementy"},
    {"CheckBox24", "Węzły", "Węzły"},
    {"CheckBox18", "Bez tła", "No background"},
    // "Przerysuj" (SpeedButton15) has its caption in the window's own table.
    {"SpeedButton86", "Przerysuj", "Redraw"},
};

QToolButton* ToggleButton(QWidget* parent, const char* name, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

std::span<const CaptionText> LabelControlCaptions() {
    return LabelCaptions;
}

void TForm2::BuildLabelControls() {
    auto* model = qobject_cast<QToolBar*>(RibbonTabs->widget(0));
    auto* edit = qobject_cast<QToolBar*>(RibbonTabs->widget(1));
    auto* view = qobject_cast<QToolBar*>(RibbonTabs->widget(3));

    auto* numbering = new QGroupBox(model);
    numbering->setObjectName(QStringLiteral("GroupNumerowanie"));
    auto* grid = new QGridLayout(numbering);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    // The switches of the model scene's label layers, in layer order.
    for (int k = 0; k < 12; ++k) {
        auto* box = new QCheckBox(numbering);
        box->setObjectName(QString::fromLatin1(LabelLayers()[size_t(k)].CheckBox));
        grid->addWidget(box, k % 3, k / 3);
        LabelCheckBoxes[size_t(k)] = box;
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
        QCheckBox* box = LabelCheckBoxes[size_t(layer)];
        connect(box, &QCheckBox::released, this,
                [this, box, form] { form1_.Links().Entry->SetNoNumbering(form, !box->isChecked()); });
    }
    CheckBox21 = new QCheckBox(numbering);
    CheckBox21->setObjectName(QStringLiteral("CheckBox21"));
    grid->addWidget(CheckBox21, 0, 4);
    connect(CheckBox21, &QCheckBox::toggled, this, [this] { NumerowanieWezlow(); });
    CheckBox20 = new QCheckBox(numbering);
    CheckBox20->setObjectName(QStringLiteral("CheckBox20"));
    grid->addWidget(CheckBox20, 1, 4);
    connect(CheckBox20, &QCheckBox::toggled, this, [this] { NumerowanieElementow(); });
    SpeedButton13 = ToggleButton(numbering, "SpeedButton13", false);
    grid->addWidget(SpeedButton13, 2, 4);
    connect(SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton13Click(); });
    if (model) model->addWidget(numbering);

    // "Pokaż obciążenia", "Pokaż podpory" and "Wartości", down and checked at start.
    auto* loads = new QGroupBox(edit);
    loads->setObjectName(QStringLiteral("GroupObciazeniaPodpory"));
    auto* row = new QHBoxLayout(loads);
    row->setContentsMargins(2, 2, 2, 2);
    SpeedButton50 = ToggleButton(loads, "SpeedButton50", true);
    SpeedButton51 = ToggleButton(loads, "SpeedButton51", true);
    CheckBox8 = new QCheckBox(loads);
    CheckBox8->setObjectName(QStringLiteral("CheckBox8"));
    CheckBox5 = new QCheckBox(loads);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton50), static_cast<QWidget*>(CheckBox8),
                       static_cast<QWidget*>(SpeedButton51), static_cast<QWidget*>(CheckBox5)})
        row->addWidget(w);
    SpeedButton50->setChecked(true);
    SpeedButton51->setChecked(true);
    CheckBox8->setChecked(store_.Options.LoadValues);
    CheckBox5->setChecked(store_.Options.SupportValues);
    connect(SpeedButton50, &QToolButton::clicked, this, [this] { SpeedButton50Click(); });
    connect(SpeedButton51, &QToolButton::clicked, this, [this] { SpeedButton51Click(); });
    SpeedButton15 = ToggleButton(edit, "SpeedButton15", false);
    connect(SpeedButton15, &QToolButton::clicked, this, [this] { PokazSamaSiatke(); });
    if (edit) {
        edit->addWidget(loads);
        edit->addWidget(SpeedButton15);
    }

    // The twins on the page "Widok": each gives its state to its original,
    // whose handler then runs.
    auto* twins = new QGroupBox(view);
    twins->setObjectName(QStringLiteral("GroupObciazeniaPodporyWidok"));
    auto* twinRow = new QHBoxLayout(twins);
    twinRow->setContentsMargins(2, 2, 2, 2);
    SpeedButton106 = ToggleButton(twins, "SpeedButton106", true);
    CheckBox19 = new QCheckBox(twins);
    CheckBox19->setObjectName(QStringLiteral("CheckBox19"));
    SpeedButton109 = ToggleButton(twins, "SpeedButton109", true);
    CheckBox22 = new QCheckBox(twins);
    CheckBox22->setObjectName(QStringLiteral("CheckBox22"));
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton106), static_cast<QWidget*>(CheckBox19),
                       static_cast<QWidget*>(SpeedButton109), static_cast<QWidget*>(CheckBox22)})
        twinRow->addWidget(w);
    CheckBox19->setChecked(CheckBox8->isChecked());
    CheckBox22->setChecked(CheckBox5->isChecked());
    // A state set from code runs the box's handler when it changes, so each
    // twin's copy stops at the first box that keeps its state.
    connect(CheckBox8, &QCheckBox::toggled, this, [this] { CheckBox8Click(); });
    connect(CheckBox19, &QCheckBox::toggled, this, [this] { CheckBox19Click(); });
    connect(CheckBox5, &QCheckBox::toggled, this, [this] { CheckBox5Click(); });
    connect(CheckBox22, &QCheckBox::toggled, this, [this] { CheckBox22Click(); });
    SpeedButton106->setChecked(true);
    SpeedButton109->setChecked(true);
    connect(SpeedButton106, &QToolButton::clicked, this, [this](bool down) {
        SpeedButton50->setChecked(down);
        SpeedButton50Click();
    });
    connect(SpeedButton109, &QToolButton::clicked, this, [this](bool down) {
        SpeedButton51->setChecked(down);
        SpeedButton51Click();
    });
    SpeedButton86 = ToggleButton(view, "SpeedButton86", false);
    connect(SpeedButton86, &QToolButton::clicked, this, [this] { PokazSamaSiatke(); });
    if (view) {
        view->addWidget(twins);
        view->addWidget(SpeedButton86);
    }
}

bool TForm2::LabelLayerChecked(LabelLayer l) const {
    const int k = int(l);
    return k >= 0 && k < 12 && LabelCheckBoxes[size_t(k)]->isChecked();
}

bool TForm2::MeshNumbersChecked(int kind) const {
    return kind == 1 ? CheckBox21->isChecked() : kind == 2 && CheckBox20->isChecked();
}

bool TForm2::ShowLoadsDown() const {
    return SpeedButton50->isChecked();
}

bool TForm2::ShowSupportsDown() const {
    return SpeedButton51->isChecked();
}

void TForm2::SpeedButton50Click() {
    store_.LoadArrowScale = 1.0f;
    SpeedButton106->setChecked(SpeedButton50->isChecked());
    SetofByte& filter = store_.Counters.LoadFilter;
    if (!SpeedButton50->isChecked()) {
        filter.Clear();
    } else if (store_.Settings.MeshView) {
        form1_.Links().Results->UntickVectorSwitch();
        if (filter.Empty()) filter = SetofByte{0};
    }
    Repaint();
}

void TForm2::SpeedButton51Click() {
    SpeedButton109->setChecked(SpeedButton51->isChecked());
    if (store_.Settings.MeshView) {
        store_.Counters.SupportFilter.Clear();
        if (SpeedButton51->isChecked()) store_.Counters.SupportFilter.Include(0);
    }
    Repaint();
}

void TForm2::AddToggleTwins() {
    // "Elementy" and "Węzły" of the page "Widok" give their state to the
    // boxes of "Numerowanie", whose handlers then run.
    QGroupBox* shown = RibbonGroup(3, "GroupWidokWynikow");
    CheckBox23 = new QCheckBox(shown);
    CheckBox23->setObjectName(QStringLiteral("CheckBox23"));
    CheckBox24 = new QCheckBox(shown);
    CheckBox24->setObjectName(QStringLiteral("CheckBox24"));
    shown->layout()->addWidget(CheckBox23);
    shown->layout()->addWidget(CheckBox24);
    connect(CheckBox23, &QCheckBox::toggled, this, [this](bool on) { CheckBox20->setChecked(on); });
    connect(CheckBox24, &QCheckBox::toggled, this, [this](bool on) { CheckBox21->setChecked(on); });
    // "Bez tła" of "Widok" and of "Model" copy each other; no redraw.
    QGroupBox* picture = RibbonGroup(3, "GroupZdjecieWidok");
    CheckBox18 = new QCheckBox(picture);
    CheckBox18->setObjectName(QStringLiteral("CheckBox18"));
    picture->layout()->addWidget(CheckBox18);
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { CheckBox18->setChecked(on); });
    connect(CheckBox18, &QCheckBox::toggled, this, [this](bool on) { CheckBox2->setChecked(on); });
}

// A setting of the options dialog and its box there; the box's own handler
// does not run, so it does not copy the setting back into these boxes while
// their twins are being set.
void TForm2::SetOptionsBox(const char* name, bool on, bool& setting) {
    if (auto* box = PagesDlg ? PagesDlg->findChild<QCheckBox*>(QString::fromLatin1(name)) : nullptr) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    setting = on;
}

void TForm2::CheckBox8Click() {
    const bool on = CheckBox8->isChecked();
    SetOptionsBox("WartosciObciazen1", on, store_.Options.LoadValues);
    CheckBox19->setChecked(on);
    if (!SpeedButton50->isChecked()) return;
    if (!on)
        Repaint();
    else if (LoadValuesHook)
        LoadValuesHook(); // added to what is shown, not redrawn
}

void TForm2::CheckBox19Click() {
    CheckBox8->setChecked(CheckBox19->isChecked());
    CheckBox8Click();
}

void TForm2::CheckBox5Click() {
    const bool on = CheckBox5->isChecked();
    SetOptionsBox("WartosciWB", on, store_.Options.SupportValues);
    CheckBox22->setChecked(on);
    if (!SpeedButton51->isChecked()) return;
    if (on && store_.Settings.ModelView && SupportValuesHook)
        SupportValuesHook();
    else
        Repaint();
}

void TForm2::CheckBox22Click() {
    const bool on = CheckBox22->isChecked();
    SetOptionsBox("WartosciWB", on, store_.Options.SupportValues);
    CheckBox5->setChecked(on);
}

void TForm2::CheckBox12Click() {
    if (!LabelCheckBoxes[size_t(LabelLayer::Orientation)]->isChecked()) {
        Repaint();
        return;
    }
    Orientacja1Click();
    if (FormPaintHook) FormPaintHook();
}

void TForm2::OptionsChanged() {
    // The options dialog changed the settings: the boxes show them without
    // running their handlers.
    const QSignalBlocker q1(CheckBox5), q2(CheckBox22), q3(CheckBox8), q4(CheckBox19);
    CheckBox5->setChecked(store_.Options.SupportValues);
    CheckBox22->setChecked(store_.Options.SupportValues);
    CheckBox8->setChecked(store_.Options.LoadValues);
    CheckBox19->setChecked(store_.Options.LoadValues);
}

void TForm2::NumerowanieWezlow() {
    if (CheckBox21->isChecked() && MeshNumbersHook) MeshNumbersHook(1);
    Repaint();
}

void TForm2::NumerowanieElementow() {
    if (CheckBox20->isChecked() && MeshNumbersHook) MeshNumbersHook(2);
    Repaint();
}

void TForm2::SpeedButton13Click() {
    // Each switch turned off runs its own handler, which redraws.
    for (QCheckBox* box : LabelCheckBoxes)
        if (box->isChecked()) box->setChecked(false);
    for (QCheckBox* box : {CheckBox20, CheckBox21, CheckBox23, CheckBox24})
        if (box->isChecked()) box->setChecked(false);
    for (int i = 1; i <= store_.Header.N; ++i)
        store_.Obj(i).Selected = 0;
    Repaint();
}

void TForm2::PokazSamaSiatke() {
    Neighbours& nb = form1_.Links();
    setCursor(Qt::ArrowCursor);
    SetModelWindowEnabled(false);
    const bool trace = store_.Options.Trace;
    store_.Options.Trace = false;
    nb.Results->CheckFalse();
    form1_.UstawTryb(Zoom);
    nb.Results->SetNodeColourMapMode(0);
    nb.Results->SetNodeMode(true);
    nb.SolidView->ReleaseSolidView(store_);
    nb.Results->UntickVectorSwitch();
    const bool modelView = PokazSamaSiatkeStore(store_, nb);
    if (modelView) {
        if (store_.Settings.MeshView && SpeedButton6->isChecked()) {
            SpeedButton6->setChecked(false);
            SpeedButton6Click(false);
        }
        // One redraw for each object numbering switch that is on.
        for (int k = 0; k < 6; ++k)
            if (LabelCheckBoxes[size_t(k)]->isChecked()) Repaint();
        store_.Header.PickFieldIndexLine = 0;
        store_.Header.PickFieldIndexSurface = 0;
        store_.Header.PickFieldIndexSolid = 0;
    } else {
        nb.Results->Czysc_PowtorzWykres();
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
    form1_.Links().Results->UntickVectorSwitch();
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
    Podpowiedzi->setChecked(!Podpowiedzi->isChecked());
}

} // namespace kelta
