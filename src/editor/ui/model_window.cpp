#include "editor/ui/model_window.h"
#include "core/language.h"
#include "editor/context_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/startup.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/ribbon_settings.h"
#include "editor/scheme_toolbar.h"
#include "editor/ui/model_window_texts.h"
#include "editor/ui/ribbon_bar.h"
#include "editor/ui/ribbon_commands.h"
#include "editor/window_layout.h"
#include "mesh/bandwidth.h"

namespace kelta {

TForm2::TForm2(ModelStore& store, TForm1& form1, Services nb, QWidget* parent)
    : QMainWindow(parent), store_(store), form1_(form1), nb_(nb) {
    setObjectName(QStringLiteral("Form2"));
    resize(1200, 800);

    auto* centre = new QWidget(this);
    centreLayout_ = new QVBoxLayout(centre);
    centreLayout_->setContentsMargins(0, 0, 0, 0);
    centreLayout_->setSpacing(0);
    setCentralWidget(centre);

    BuildRibbon();

    // The side panel and the drawing area, with the splitter between them.
    Splitter1 = new QSplitter(Qt::Horizontal, centre);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    centreLayout_->addWidget(Splitter1, 1);
    BuildSidePanel();
    Splitter1->addWidget(Panel1);

    work_ = new QWidget(Splitter1);
    work_->setObjectName(QStringLiteral("WorkArea"));
    workLayout_ = new QVBoxLayout(work_);
    workLayout_->setContentsMargins(0, 0, 0, 0);
    workLayout_->setSpacing(0);
    // Placeholder of the drawing area until the view puts its own in place.
    PaintBox1 = new QWidget(work_);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setMinimumSize(200, 150);
    PaintBox1->setAutoFillBackground(true);
    PaintBox1->setMouseTracking(true);
    workLayout_->addWidget(PaintBox1, 1);

    InfoPanel = new QWidget(work_);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    auto* infoRow = new QHBoxLayout(InfoPanel);
    infoRow->setContentsMargins(4, 0, 4, 0);
    InfoLabel = new QLabel(InfoPanel);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    infoRow->addWidget(InfoLabel);
    InfoPanel->setFixedHeight(24);
    workLayout_->addWidget(InfoPanel);
    Splitter1->addWidget(work_);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({DefaultSidePanelWidth(), 1072});
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { FormResize(); });

    BuildSchemeBar();

    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusText, 1);
    status_ = {StatusText};

    AskSaveName = [this] {
        return AskSaveFileName(this, DialogTitleText(DialogTitle::SaveModelAs, store_.Language),
                               store_.WorkingFolder, QStringLiteral("*.klt (*.klt)"));
    };
    BuildProfileCommands();
    BuildLabelControls();
    BuildRoadCommands();
    BuildResultsControls();
    BuildResultCommands();
    BuildViewControls();
    BuildEditCommands();
    BuildSettingsCommands();
    BuildOpeners();
    AddToggleTwins();
    BuildCloseCommands();
    BuildSchemeCommands();
    BuildContextMenu();
    BuildPasteCommands();
    ApplyCaptions();
    RefillCategoryList();
    KeepHintsUp();
    FollowUserActions();
}

TForm2::~TForm2() = default;

void TForm2::BuildRibbon() {
    frame_.Bar = new RibbonBar(centralWidget());
    ribbonMade_ = kelta::BuildRibbon(*frame_.Bar);
    centreLayout_->addWidget(frame_.Bar);
    frame_.Caption = frame_.Bar->CaptionLabel();
    frame_.QuickAccess = frame_.Bar->QuickAccess();
    frame_.ApplicationMenu = frame_.Bar->ApplicationMenu();
    // The recent items (F1 .. F4) close this window before they open their
    // model (BuildEditCommands).
    for (int k = 0; k < 4; ++k) {
        frame_.RecentItems[size_t(k)] =
            RibbonControl<QAction>(QStringLiteral("F%1").arg(k + 1).toLatin1().constData());
        ShowRecentItem(k, RecentCaption(k + 1, QString()));
    }
    // The items act on the main window's list (RecentExecute), so they are
    // captioned from that list whenever it changes: after "Zapisz jako" too.
    connect(&form1_, &TForm1::RecentChanged, this, [this] { ShowRecentItems(); });
    frame_.QuickSave = RibbonControl<QAction>(Ribbon::QuickSave);
    frame_.QuickSave->setVisible(false);
    connect(frame_.QuickSave, &QAction::triggered, this, [this] { SaveModel(); });
    frame_.QuickUndo = RibbonControl<QAction>(Ribbon::QuickUndo);
    frame_.QuickUndo->setVisible(false);
    connect(frame_.QuickUndo, &QAction::triggered, this, [this] { CofnijExecute(); });

    auto button = [this](RibbonName name) { return RibbonControl<QToolButton>(name); };
    modelCommands_.Save = button(Ribbon::SpeedButton19);
    connect(modelCommands_.Save, &QToolButton::clicked, this, [this] {
        // The button shows unsaved changes; a click saves, it never marks.
        modelCommands_.Save->setChecked(!modelCommands_.Save->isChecked());
        SaveModel();
    });
    SpeedButton46 = button(Ribbon::SpeedButton46);
    connect(SpeedButton46, &QToolButton::clicked, this, [this] { SaveModelAs(); });
    modelCommands_.Units = button(Ribbon::SpeedButton20);
    connect(modelCommands_.Units, &QToolButton::clicked, this, [this] { Jednostkimiar1Click(); });
    modelCommands_.Description = button(Ribbon::SpeedButton12);
    connect(modelCommands_.Description, &QToolButton::clicked, this, [this] { OpisProjektu1Click(); });
    modelCommands_.Register = button(Ribbon::SpeedButton14);
    for (QToolButton* b : {modelCommands_.Register, button(Ribbon::SpeedButton14Widok)})
        connect(b, &QToolButton::clicked, this, [this] { DodajMaterial(); });

    // The mode buttons of both pages: one of each page's four is down.
    SpeedButton25 = button(Ribbon::SpeedButton25);
    SpeedButton26 = button(Ribbon::SpeedButton26);
    SpeedButton27 = button(Ribbon::SpeedButton27);
    SpeedButton28 = button(Ribbon::SpeedButton28);
    // Each mode's button on "Edycja" and its twin on "Widok".
    const std::tuple<RibbonName, RibbonName, uint8_t> modes[] = {
        {Ribbon::SpeedButton25, Ribbon::SpeedButton25Widok, Select},
        {Ribbon::SpeedButton26, Ribbon::SpeedButton26Widok, Zoom},
        {Ribbon::SpeedButton27, Ribbon::SpeedButton27Widok, Move},
        {Ribbon::SpeedButton28, Ribbon::SpeedButton28Widok, Rotate}};
    for (size_t page = 0; page < 2; ++page) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        for (size_t k = 0; auto [edit, view, mode] : modes) {
            QToolButton* b = button(page == 0 ? edit : view);
            modeButtons_[k++][page] = b;
            group->addButton(b);
            connect(b, &QToolButton::clicked, this, [this, mode = mode] { form1_.UstawTryb(mode); });
        }
    }
    editCommands_.ObjectType = RibbonControl<QComboBox>(Ribbon::RadioGroup1);
    editCommands_.ObjectType->setEnabled(false);
    modelCommands_.Mesh = button(Ribbon::SpeedButton6);
    modelCommands_.Compute = button(Ribbon::SpeedButton11);
    // "Oblicz" comes and goes with the mesh; its place stays, so "Wyniki"
    // never moves under the pointer.
    {
        QSizePolicy kept = modelCommands_.Compute->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        modelCommands_.Compute->setSizePolicy(kept);
    }
    modelCommands_.Compute->setVisible(false);
    SpeedButton24 = button(Ribbon::SpeedButton24);
    connect(SpeedButton24, &QToolButton::clicked, this, [this] { Repaint(); });
    modelCommands_.Centre = button(Ribbon::SpeedButton65);
    connect(modelCommands_.Centre, &QToolButton::clicked, this, [this] { SpeedButton65Click(); });
    modelCommands_.Undo = button(Ribbon::SpeedButton16);
    connect(modelCommands_.Undo, &QToolButton::clicked, this, [this] { Undelete2(); });
    modelCommands_.Redo = button(Ribbon::SpeedButton23);
    modelCommands_.Redo->setEnabled(false);
    connect(modelCommands_.Redo, &QToolButton::clicked, this, [this] { PonowUndelete(); });
    for (int i = 0; i < 3; ++i) {
        angleBoxes_.Edit[size_t(i)] =
            RibbonControl<QLineEdit>(QStringLiteral("Edit%1").arg(9 + i).toLatin1().constData());
        AngleEditsWidok[size_t(i)] =
            RibbonControl<QLineEdit>(QStringLiteral("Edit%1").arg(12 + i).toLatin1().constData());
        for (QLineEdit* e : {angleBoxes_.Edit[size_t(i)], AngleEditsWidok[size_t(i)]})
            e->setText(QStringLiteral("0"));
    }
    // "ANALIZA MODALNA" comes with the linear dynamics of the analysis-kind list.
    SpeedButton68 = button(Ribbon::SpeedButton68);
    SpeedButton70 = button(Ribbon::SpeedButton70);
    if (SpeedButton70) SpeedButton70->setVisible(false);
    BuildParts();

    auto action = [this](RibbonName name) { return RibbonControl<QAction>(name); };
    frame_.Hints = action(Ribbon::Podpowiedzi);
    frame_.Hints->setCheckable(true);
    // The hint window is shown only while the switch is on.
    connect(frame_.Hints, &QAction::toggled, this, [this](bool on) {
        if (!on) form1_.HideHints();
    });
    frame_.Merge = action(Ribbon::Scalaj);
    frame_.BandwidthReduction = action(Ribbon::RedukujPolpasmo);
    connect(frame_.BandwidthReduction, &QAction::triggered, this,
            [this] { Optymalizujpolpasmo2(store_, nb_); });
    Help = action(Ribbon::Help);
    // "Help OnLine" and "Historia" of the model window's menu do nothing the
    // user sees; the help window opens from the main window's menu.
    connect(Help, &QAction::triggered, this, [this] { HelpOnLine1Click(); });
    if (QAction* historia = action(Ribbon::Historia))
        connect(historia, &QAction::triggered, this, [this] { HistoriaExecute(); });
    OProgramie = action(Ribbon::OProgramie);
    connect(OProgramie, &QAction::triggered, this, [this] { form1_.Oprogramie1Click(); });
}

void TForm2::BuildParts() {
    for (const RibbonCommand& c : RibbonCommands()) {
        const QString twin = c.Control.Name();
        if (!twin.endsWith(QStringLiteral("Widok"))) continue;
        auto* original = ribbonMade_.Get<QWidget>(twin.chopped(5));
        if (auto* w = ribbonMade_.Get<QWidget>(twin); w && original) hintTwins_.emplace_back(original, w);
    }
    solidViewButtons_ = {RibbonControl<QToolButton>(Ribbon::SpeedButton29),
                         RibbonControl<QToolButton>(Ribbon::SpeedButton83)};
    for (const AnalysisOptionButton& b : AnalysisOptionButtons())
        analysisGroups_.OptionButtons.push_back(RibbonControl<QToolButton>(b.Name));
    for (const kelta::RibbonEdit& e : RibbonEdits())
        analysisGroups_.Edits.push_back(RibbonControl<QLineEdit>(e.Name));
    for (const auto& [box, target] : MirroredSpinEdits())
        analysisGroups_.MirroredSpins.push_back(RibbonControl<QSpinBox>(box));
    resultsGroups_ = {RibbonControl<QToolButton>(Ribbon::Spektrum1),
                      RibbonControl<QToolButton>(Ribbon::SpeedButton121),
                      RibbonControl<QToolButton>(Ribbon::SpeedButton112),
                      RibbonControl<QToolButton>(Ribbon::SpeedButton123),
                      RibbonControl<QToolButton>(Ribbon::SpeedButton122)};
    exportItems_ = {RibbonControl<QAction>(Ribbon::ExporttoKelta),
                    RibbonControl<QAction>(Ribbon::ExporttoSAP4)};
    auto pair = [this](const char* model, const char* results) {
        return ViewButtonPair{model ? RibbonControl<QAbstractButton>(model) : nullptr,
                              RibbonControl<QAbstractButton>(results)};
    };
    viewGroup_ = {pair("SpeedButton53", "SpeedButton80"),
                  pair("SpeedButton52", "SpeedButton79"),
                  pair(nullptr, "SpeedButton89"),
                  {pair("SpeedButton76", "SpeedButton92"), pair("SpeedButton56", "SpeedButton82"),
                   pair("SpeedButton59", "SpeedButton93"), pair("SpeedButton78", "SpeedButton94"),
                   pair("SpeedButton55", "SpeedButton95"), pair("SpeedButton58", "SpeedButton96")},
                  pair("SpeedButton64", "SpeedButton88"),
                  pair("SpeedButton54", "SpeedButton97"),
                  {}};
    for (size_t i = 0; i < 3; ++i)
        viewGroup_.Angles[i] = {angleBoxes_.Edit[i], AngleEditsWidok[i]};
    for (int k = 1; k <= 14; ++k)
        ribbonEdits_[k - 1] =
            RibbonControl<QLineEdit>(QStringLiteral("Edit%1").arg(k).toLatin1().constData());
}

void TForm2::HelpOnLine1Click() {
    Help->setVisible(true);
}

void TForm2::HistoriaExecute() {}

QToolButton* TForm2::SchemeButton(const char* name, bool checkable) {
    auto* b = new QToolButton(Panel9);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Panel9->layout()->addWidget(b);
    return b;
}

void TForm2::BuildSchemeBar() {
    // The scheme and group toolbar floats over the top of the drawing area.
    Panel9 = new QFrame(work_);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFrameShape(QFrame::StyledPanel);
    Panel9->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(Panel9);
    row->setContentsMargins(3, 2, 3, 2);
    row->setSpacing(3);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto label = [this, row](const char* name) {
        auto* l = new QLabel(Panel9);
        l->setObjectName(QString::fromLatin1(name));
        row->addWidget(l);
    };
    auto combo = [this, row](const char* name, bool editable) {
        auto* c = new QComboBox(Panel9);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->setMinimumContentsLength(14);
        row->addWidget(c);
        return c;
    };
    label("Label26");
    ComboBox1 = combo("ComboBox1", true);
    // The scheme list names result sets once results are loaded (a mode's
    // frequency and period, a combination's name): it widens to its longest
    // name whenever it is filled, not only to what it held when first shown.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label("Label27");
    ComboBox2 = combo("ComboBox2", false);
    // The categories: as wide as the longest one in the current language.
    ComboBox2->setMinimumContentsLength(0);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SpeedButton30 = SchemeButton("SpeedButton30", true);
    SpeedButton32 = SchemeButton("SpeedButton32", true);
    SpeedButton32->setText(QStringLiteral("EDIT"));
    SpeedButton31 = SchemeButton("SpeedButton31", true);
    SpeedButton35 = SchemeButton("SpeedButton35", true);
    SpeedButton35->setText(QStringLiteral("+GRAV"));
    SpeedButton1 = SchemeButton("SpeedButton1", false);
    SpeedButton1->setEnabled(false);
    label("Label28");
    ComboBox3 = combo("ComboBox3", false);
    ComboBox3->addItem(QStringLiteral("ALL"));
    SpeedButton38 = SchemeButton("SpeedButton38", false);
    SpeedButton39 = SchemeButton("SpeedButton39", false);
    SpeedButton40 = SchemeButton("SpeedButton40", false);
    SpeedButton40->setText(QStringLiteral("..."));
    SpeedButton41 = SchemeButton("SpeedButton41", false);
    SpeedButton41->setText(QStringLiteral("ALL"));
    SpeedButton37 = SchemeButton("SpeedButton37", false);
    SpeedButton37->setText(QString::fromUtf8("↕"));
    for (QToolButton* b : {SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton35})
        b->setVisible(false);
    Panel9->resize(1005, 40);
    Panel9->raise();
    PlaceSchemeBar();
    schemeBar_ = {Panel9,        ComboBox1,     ComboBox2,    ComboBox3,     SpeedButton30, SpeedButton31,
                  SpeedButton32, SpeedButton35, SpeedButton1, SpeedButton37, SpeedButton38, SpeedButton41};
}

void TForm2::ApplyCaptions() {
    CaptionRibbon(*frame_.Bar, ribbonMade_, store_.Language);
    // The context menu's items, as they read before the menu first opens.
    for (const ContextMenuItem& item : ContextMenuItems())
        if (QAction* a =
                item.Polish && !item.KeepsCaption ? ContextAction(QString::fromLatin1(item.Name)) : nullptr)
            a->setText(ContextMenuCaption(item, store_.Language, false));
    kelta::ApplyCaptions(this, ModelWindowCaptions(), store_.Language);
    kelta::ApplyHints(this, ModelWindowHints(), store_.Language);
    kelta::ApplyHints(this, CommandHints(), store_.Language);
    // A twin on the page "Widok" shows the hint of its control on "Edycja".
    for (auto [original, twin] : hintTwins_)
        twin->setToolTip(original->toolTip());
    // The damping caption names the coefficients of the method chosen.
    if (analysisGroups_.DampingCaption) {
        analysisGroups_.DampingCaption->setText(
            IntegrationMethod(SpeedButton70 && SpeedButton70->isChecked() ? 2 : 0)
                .DampingLabel.In(store_.Language));
    }
    if (nb_.Get<ResultPaletteSwitches>().GlobalAxesResults())
        if (Label19) Label19->setText(QString::fromUtf8(CaptionIn(GlobalAxesCaption(), store_.Language)));
    if (!store_.ModelFileName.isEmpty())
        frame_.Caption->setText(EditionCaption(store_.ModelFileName, store_.Language));
    ApplyResultsCaptions();
    ApplyResultCommandCaptions();
    if (CaptionsHook) CaptionsHook();
}

void TForm2::SetDrawingArea(QWidget* area) {
    if (!area || area == PaintBox1) return;
    QWidget* old = PaintBox1;
    delete workLayout_->replaceWidget(old, area); // the old layout item is ours to free
    area->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1 = area;
    // Out of sight at once: it goes only when the event loop next runs.
    old->hide();
    old->deleteLater();
}

// --- services -----------------------------------------------------------------

void TForm2::SetSaveButtonDown(bool down) {
    modelCommands_.Save->setChecked(down);
    frame_.QuickSave->setVisible(down);
    RebuildQuickAccess();
}

bool TForm2::SaveButtonDown() const {
    return modelCommands_.Save->isChecked();
}

void TForm2::RefreshModifiedMark() {
    const bool meshShown = store_.Settings.MeshView == 1 && store_.ResultsLoaded == 0;
    if (meshShown || modelCommands_.Save->isChecked()) return;
    if (ModelDiffersFromSaved(store_)) SetSaveButtonDown(true);
}

namespace {

// Watches the application's input for the end of each click and key press;
// the model window then checks its modified mark once the command ran.
class UserActionWatch : public QObject {
  public:
    UserActionWatch(QObject* parent, std::function<void()> after)
        : QObject(parent), after_(std::move(after)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        const auto t = event->type();
        if (t == QEvent::MouseButtonRelease || t == QEvent::KeyRelease) after_();
        return false;
    }

  private:
    std::function<void()> after_;
};

} // namespace

void TForm2::QueueMarkRefresh() {
    if (markRefreshQueued_) return;
    markRefreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        markRefreshQueued_ = false;
        RefreshModifiedMark();
    });
}

void TForm2::FollowUserActions() {
    if (!qApp) return;
    qApp->installEventFilter(new UserActionWatch(this, [this] { QueueMarkRefresh(); }));
}

void TForm2::Repaint() {
    // A command that changed the model asks for the picture again.
    QueueMarkRefresh();
    if (drawsHeld_ > 0) {
        repaintHeld_ = true;
        return;
    }
    if (RepaintHook)
        RepaintHook();
    else
        PaintBox1->update();
}

void TForm2::FitAndRepaint() {
    if (drawsHeld_ > 0) {
        fitHeld_ = true;
        return;
    }
    if (FitHook)
        FitHook();
    else
        Repaint();
}

bool TForm2::SolidViewOn() const {
    return store_.DepthOrderRefresh != 0;
}

int TForm2::CurrentScheme() const {
    return SpinEdit1->value();
}

void TForm2::SetStatusText(const QString& text) {
    StatusText->setText(text);
}

void TForm2::ShowModeButtons(const ModeChange& change) {
    // The button of the mode set is pressed on both pages; a mode without a
    // button leaves the one pressed before.
    const int mode = change.Pressed == ModeButton::Select   ? 0
                     : change.Pressed == ModeButton::Zoom   ? 1
                     : change.Pressed == ModeButton::Move   ? 2
                     : change.Pressed == ModeButton::Rotate ? 3
                                                            : -1;
    if (mode >= 0)
        for (QToolButton* b : modeButtons_[size_t(mode)])
            if (b) b->setChecked(true);
    editCommands_.ObjectType->setEnabled(change.ObjectTypeEnabled);
}

bool TForm2::HintsOn() const {
    return frame_.Hints->isChecked();
}

void TForm2::ClearInfoLabel() {
    InfoLabel->clear();
}

void TForm2::SetModelCaption(const QString& path) {
    setWindowTitle(path);
    frame_.Caption->setText(EditionCaption(path, store_.Language));
}

void TForm2::ShowModelWindow() {
    // The model window opens maximized; one already on the screen keeps the
    // size the user gave it.
    if (!isVisible()) setWindowState(windowState() | Qt::WindowMaximized);
    show();
    raise();
}

bool TForm2::ModelWindowVisible() const {
    return isVisible();
}

void TForm2::SetModelWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

QRect TForm2::ModelWindowFrame() const {
    return frameGeometry();
}

QSize TForm2::DrawingAreaSize() const {
    return PaintBox1->size();
}

void TForm2::SetRepaintTag(int tag) {
    Gate.Tag = tag;
}

int TForm2::RepaintTag() const {
    return Gate.Tag;
}

void TForm2::RebuildQuickAccess() {
    frame_.QuickAccess->update();
}

void TForm2::ShowQuickAccessItem() {
    frame_.QuickSave->setVisible(true);
    RebuildQuickAccess();
}

int TForm2::NumberPrecision() const {
    return store_.Options.DigitsPrecision;
}

void TForm2::ShowDivisionMarks() {
    numbering_.Labels[size_t(LabelLayer::LineDivisions)]->setChecked(true);
}

void TForm2::ShowEntryButtons() {
    for (QToolButton* b : {SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton35})
        b->setVisible(true);
}

void TForm2::SetSchemeSpinValue(int value) {
    SpinEdit1->setValue(value);
    ShowSpinScheme();
}

void TForm2::ShowSpinScheme() {
    // The list, its category and the name beside the spin all name the
    // scheme the spin holds, also when the value did not change.
    if (!store_.Settings.ModelView || store_.ResultsLoaded || SchemeTyping()) return;
    const int scheme = SpinEdit1->value();
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(scheme >= 1 && scheme < ComboBox1->count() ? scheme : 0);
    }
    ShowSchemeCategory();
    Label44->setText(ComboBox1->currentIndex() >= 1 ? ComboBox1->currentText() : QString());
}

void TForm2::SetMergeEnabled(bool enabled) {
    frame_.Merge->setEnabled(enabled);
}

void TForm2::SetBandwidthReductionEnabled(bool enabled) {
    frame_.BandwidthReduction->setEnabled(enabled);
}

bool TForm2::BandwidthReductionEnabled() const {
    return frame_.BandwidthReduction->isEnabled();
}

void TForm2::PrepareNewModel(const std::array<QString, 4>& recentCaptions) {
    const uint8_t language = store_.Language;
    modelCommands_.Mesh->setChecked(false);
    frame_.BandwidthReduction->setEnabled(false);
    frame_.Hints->setChecked(true);
    InfoPanel->setFixedHeight(24);
    InfoLabel->clear();

    // Scheme controls: no scheme yet, the first one ready to be named.
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("NONE"));
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    SpinEdit1->setRange(0, 1);
    SpinEdit1->setValue(1);
    Label16->setText(QStringLiteral("1"));
    ComboBox1->setEditText(Tr(language, "Schemat 1", "Scheme 1"));
    Label44->clear(); // the closed model's scheme name goes with it

    if (ClearDrawingHook)
        ClearDrawingHook();
    else
        PaintBox1->update();

    // "DODAJ" down with the bar free: the first scheme's name stands in the
    // list, and "AKCEPTUJ" makes it; the other scheme buttons are there too,
    // up: the closed model's gravity or edit goes with it.
    LockForSchemeName(false); // a name typed in the closed model goes with it
    SpeedButton30->setChecked(true);
    for (QToolButton* b : {SpeedButton31, SpeedButton32, SpeedButton35})
        b->setChecked(false);
    ShowEntryButtons();
    SpeedButton1->setEnabled(true);
    saveName_.clear(); // the first save asks for a name
    modelCommands_.Save->setChecked(false);
    frame_.QuickSave->setVisible(false);
    SetUndoButtons(false, false); // the history is empty
    ComboBox3->clear();
    ComboBox3->addItem(QStringLiteral("ALL"));
    ComboBox3->setCurrentIndex(0);
    ShowModelPages();
    for (int i = 0; i < 3; ++i)
        ShowAngleBox(i + 1, QString::number(std::lround(store_.Header.ViewAngles[size_t(i)])));
    for (int k = 0; k < 4; ++k)
        ShowRecentItem(k, recentCaptions[size_t(k)]);
    RebuildQuickAccess();
}

void TForm2::ShowRecentItems() {
    const auto captions = form1_.RecentCaptions();
    for (int k = 0; k < 4; ++k)
        ShowRecentItem(k, captions[size_t(k)]);
}

void TForm2::ShowRecentItem(int k, const QString& caption) {
    // An entry that names no file is not listed.
    QAction* item = frame_.RecentItems[size_t(k)];
    item->setText(RecentItemCaption(caption));
    item->setVisible(!RecentPath(caption).isEmpty());
}

void TForm2::Jednostkimiar1Click() {
    // The units window closes with the other windows and shows again, so
    // the command always ends with it shown.
    form1_.ZamknijInneOkna();
    if (UnitsHook) UnitsHook();
}

void TForm2::OpisProjektu1Click() {
    if (DescriptionHook) DescriptionHook();
}

void TForm2::DodajMaterial() {
    // The register opens over the model or the results, not over the mesh.
    if (!store_.ResultsLoaded && !ModelShownOrTell()) return;
    if (RegisterHook) RegisterHook();
}

void TForm2::RefreshRegisterWindow() {
    if (RegisterRefreshHook) RegisterRefreshHook();
}

void TForm2::ResetRegisterWindow() {
    if (RegisterResetHook) RegisterResetHook();
}

void TForm2::ClearUnusedRegisterEntries(ModelStore&) {
    if (RegisterClearHook) RegisterClearHook();
}

void TForm2::Undelete2() {
    kelta::Undelete2(store_, nb_);
}

void TForm2::PonowUndelete() {
    kelta::PonowUndelete(store_, nb_);
}

void TForm2::CloseOtherWindows() {
    form1_.ZamknijInneOkna();
}

void TForm2::SetUndoButtons(bool canUndo, bool canRedo) {
    modelCommands_.Undo->setEnabled(canUndo);
    frame_.QuickUndo->setVisible(canUndo);
    modelCommands_.Redo->setEnabled(canRedo);
    RebuildQuickAccess();
}

void TForm2::OdtworzComboBox12() {
    const int shown = ComboBox1->currentIndex();
    const QSignalBlocker quiet(ComboBox1);
    QStringList categories;
    for (const QString& n : store_.Settings.CategoryNames)
        categories << n;
    // Entries whose number names no scheme slot are left out of the list.
    const SchemeLists lists = OdtworzSchemy(store_, categories);
    ComboBox1->clear();
    ComboBox1->addItems(lists.Names);
    ComboBox1->setCurrentIndex(std::clamp(shown, 0, ComboBox1->count() - 1));
    if (lists.Highest >= 1) {
        SpinEdit1->setMaximum(lists.Highest);
        Label16->setText(QString::number(lists.Highest));
        // A new model's "DODAJ", still down for the first name while the
        // schemes came from elsewhere (the register), goes up with
        // "AKCEPTUJ": the bar is back in its ordinary state.
        if (!namingLocked_ && SpeedButton30->isChecked()) {
            SpeedButton30->setChecked(false);
            SpeedButton1->setEnabled(false);
        }
    }
}

void TForm2::UstawComboBox3() {
    const QSignalBlocker quiet(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems(GroupNameList(store_));
    ComboBox3->setCurrentIndex(0);
}

void TForm2::ClampSchemeSpin() {
    // The spin edit reaches no further than the highest scheme the register
    // names; with no scheme at all it keeps its range (the first scheme may
    // be waiting for its name).
    const int highest = store_.Header.SchemeCount;
    if (highest >= 1) {
        SpinEdit1->setRange(1, highest); // a value above moves to the maximum
        Label16->setText(QString::number(highest));
    }
    const int scheme = SpinEdit1->value();
    ComboBox1->setCurrentIndex(scheme >= 1 && scheme < ComboBox1->count() ? scheme : 0);
}

void TForm2::ShowSchemesAfterRegister() {
    // "DODAJ" is read before the rebuild: the rebuild lifts a new model's
    // "DODAJ" once schemes exist, and the scheme it stood down for is the
    // highest one the register made.
    const bool adding = SpeedButton30->isChecked();
    OdtworzComboBox12();
    const int highest = store_.Header.SchemeCount;
    if (adding && highest >= 1) SpinEdit1->setValue(highest);
    const int scheme = SpinEdit1->value();
    ComboBox1->setCurrentIndex(scheme >= 1 && scheme < ComboBox1->count() ? scheme : 0);
}

void TForm2::ShowSchemeCategory() {
    const int scheme = SpinEdit1->value();
    if (scheme < 1 || scheme > store_.Header.SchemeCount ||
        scheme >= int(store_.Settings.SchemeCategory.size()))
        return;
    const int category = store_.Settings.SchemeCategory[size_t(scheme)];
    if (category < ComboBox2->count()) ComboBox2->setCurrentIndex(category);
}

void TForm2::ShowViewAngles(const QString& fx, const QString& fy, const QString& fz) {
    AngleLabels[0]->setText(fx);
    AngleLabels[1]->setText(fy);
    AngleLabels[2]->setText(fz);
}

void TForm2::ShowAngleBox(int axis, const QString& text) {
    // The angle boxes of both pages show the same angles.
    if (axis < 1 || axis > 3) return;
    angleBoxes_.Edit[size_t(axis - 1)]->setText(text);
    AngleEditsWidok[size_t(axis - 1)]->setText(text);
}

void TForm2::ShowModelPages() {
    for (const char* page : {"Model", "Edycja"})
        frame_.Bar->SetPageVisible(QString::fromLatin1(page), true);
    for (const char* page : {"Parametry", "Widok", "Ustaw"})
        frame_.Bar->SetPageVisible(QString::fromLatin1(page), false);
    frame_.Bar->SetActivePage(QStringLiteral("Edycja"));
}

bool TForm2::SaveModel() {
    if (SaveNeedsName(saveName_)) return SaveModelAs();
    return WriteModel(saveName_);
}

bool TForm2::SaveModelAs() {
    // A name typed without an extension gets ".klt", so the open dialog's
    // filter shows the file.
    const QString name = AddFilterExtension(AskSaveName(), QStringLiteral("*.klt"));
    if (name.size() < 2) return false;
    // The model takes the new name only once the file is written: a failed
    // save leaves the captions, the recent list and the save name as they were.
    if (!WriteModel(name)) return false;
    SetModelCaption(name);
    form1_.SetModelPath(name);
    form1_.AddRecent(name);
    saveName_ = name;
    return true;
}

void TForm2::ForgetSaveName() {
    saveName_.clear();
}

bool TForm2::WriteModel(const QString& path) {
    const SaveResult r = ZapiszDane(store_, path, nb_);
    if (!r.Ok) {
        const auto kind = MessageKind::Error;
        nb_.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, store_.Language), r.Message, mbOK,
                                                store_.Language);
        return false;
    }
    store_.SetWorkingFolder(QFileInfo(path).absolutePath());
    return true;
}

void TForm2::ModelRead(const QString& path, const SchemeControls& c) {
    const uint8_t language = store_.Language;
    ApplyCaptions();
    SetModelCaption(path);
    saveName_ = path;
    ShowEntryButtons();
    ShowModelPages();
    InfoPanel->setFixedHeight(24);
    modelCommands_.Mesh->setChecked(false);
    frame_.BandwidthReduction->setEnabled(false);
    frame_.Merge->setEnabled(true);
    SetUndoButtons(false, false); // the state read is the only snapshot
    StatusText->setText(Tr(language, " Geometria  OK", " Geometry  OK"));
    for (int i = 0; i < 3; ++i)
        ShowAngleBox(i + 1, QString::number(std::lround(store_.Header.ViewAngles[size_t(i)])));

    ComboBox1->clear();
    ComboBox1->addItems(c.SchemeList);
    ComboBox1->setCurrentIndex(std::min(c.SchemeIndex, ComboBox1->count() - 1));
    if (c.CategoryIndex < ComboBox2->count()) ComboBox2->setCurrentIndex(c.CategoryIndex);
    SpinEdit1->setRange(std::min(c.SpinMin, c.SpinValue), std::max(c.SpinMax, c.SpinValue));
    SpinEdit1->setValue(c.SpinValue);
    Label16->setText(QString::number(c.SpinMax));
    SpeedButton35->setChecked(c.GravityDown);
    // A name typed on the bar belonged to the model before; "DODAJ", left
    // down for a new model's first name, goes up when this one has schemes.
    LockForSchemeName(false);
    SpeedButton32->setChecked(false);
    if (store_.Header.SchemeCount >= 1) {
        SpeedButton30->setChecked(false);
        SpeedButton1->setEnabled(false);
    }
    ComboBox3->clear();
    ComboBox3->addItems(c.GroupList.isEmpty() ? QStringList{QStringLiteral("ALL")} : c.GroupList);
    ComboBox3->setCurrentIndex(0);
    SetSaveButtonDown(false);
    // The name beside the spin is the listed scheme's, and the list shows
    // the spin's scheme.
    Label44->setText(ComboBox1->currentIndex() >= 1 ? ComboBox1->currentText() : QString());
    ShowSpinScheme();
}

} // namespace kelta
