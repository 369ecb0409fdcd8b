#include "editor/ui/model_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/startup.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/ui/model_window_texts.h"
#include "mesh/bandwidth.h"

namespace kelta {

namespace {
QString Text(uint8_t language, const char* polish, const char* english) {
    return QString::fromUtf8(language == 1 ? english : polish);
}
} // namespace

TForm2::TForm2(ModelStore& store, TForm1& form1, QWidget* parent)
    : QMainWindow(parent), store_(store), form1_(form1) {
    setObjectName(QStringLiteral("Form2"));
    resize(1200, 800);

    auto* centre = new QWidget(this);
    centreLayout_ = new QVBoxLayout(centre);
    centreLayout_->setContentsMargins(0, 0, 0, 0);
    centreLayout_->setSpacing(0);
    setCentralWidget(centre);

    BuildRibbon();
    BuildToolBar();

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    centreLayout_->addLayout(body, 1);
    BuildSidePanel();
    body->addWidget(Panel1);

    auto* work = new QVBoxLayout;
    workLayout_ = work;
    work->setSpacing(0);
    body->addLayout(work, 1);
    BuildSchemeBar();
    work->addWidget(Panel9);
    // Placeholder of the drawing area until the view puts its own in place.
    PaintBox1 = new QWidget(centre);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setMinimumSize(200, 150);
    PaintBox1->setAutoFillBackground(true);
    PaintBox1->setMouseTracking(true);
    work->addWidget(PaintBox1, 1);

    InfoPanel = new QWidget(centre);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    auto* infoRow = new QHBoxLayout(InfoPanel);
    infoRow->setContentsMargins(4, 0, 4, 0);
    InfoLabel = new QLabel(InfoPanel);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    infoRow->addWidget(InfoLabel);
    InfoPanel->setFixedHeight(24);
    work->addWidget(InfoPanel);

    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusText, 1);

    AskSaveName = [this] {
        return AskSaveFileName(this, DialogTitleText(DialogTitle::SaveModelAs, store_.Language),
                               store_.WorkingFolder, QStringLiteral("*.klt (*.klt)"));
    };
    BuildProfileCommands();
    BuildLabelControls();
    BuildRoadCommands();
    BuildResultsControls();
    BuildResultCommands();
    BuildEditCommands();
    BuildSettingsCommands();
    BuildOpeners();
    AddToggleTwins();
    ApplyCaptions();
    RefillCategoryList();
}

TForm2::~TForm2() = default;

QToolButton* TForm2::ToolButton(QToolBar* bar, const char* name, bool checkable) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

void TForm2::BuildRibbon() {
    Ribbon1 = new QWidget(this);
    Ribbon1->setObjectName(QStringLiteral("Ribbon1"));
    auto* layout = new QVBoxLayout(Ribbon1);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* appMenuButton = new QToolButton(Ribbon1);
    appMenuButton->setObjectName(QStringLiteral("RibbonApplicationMenuButton"));
    appMenuButton->setText(QStringLiteral("☰"));
    appMenuButton->setPopupMode(QToolButton::InstantPopup);
    RibbonApplicationMenuBar1 = new QMenu(appMenuButton);
    RibbonApplicationMenuBar1->setObjectName(QStringLiteral("RibbonApplicationMenuBar1"));
    for (int k = 0; k < 4; ++k)
        RibbonRecentItems[k] = RibbonApplicationMenuBar1->addAction(RecentCaption(k + 1, QString()));
    appMenuButton->setMenu(RibbonApplicationMenuBar1);
    top->addWidget(appMenuButton);

    RibbonQuickAccessToolbar1 = new QToolBar(Ribbon1);
    RibbonQuickAccessToolbar1->setObjectName(QStringLiteral("RibbonQuickAccessToolbar1"));
    QuickSave = RibbonQuickAccessToolbar1->addAction(QString());
    QuickSave->setObjectName(QStringLiteral("QuickSave"));
    QuickSave->setVisible(false);
    connect(QuickSave, &QAction::triggered, this, [this] { SaveModel(); });
    QuickUndo = RibbonQuickAccessToolbar1->addAction(QString());
    QuickUndo->setObjectName(QStringLiteral("QuickUndo"));
    QuickUndo->setVisible(false);
    connect(QuickUndo, &QAction::triggered, this, [this] { Undelete2(); });
    top->addWidget(RibbonQuickAccessToolbar1);

    RibbonCaption = new QLabel(QStringLiteral("BLOK EDYCJI"), Ribbon1);
    RibbonCaption->setObjectName(QStringLiteral("RibbonCaption"));
    top->addWidget(RibbonCaption, 1, Qt::AlignCenter);

    // Five pages; the editor fills them with its groups of commands.
    RibbonTabs = new QTabWidget(Ribbon1);
    RibbonTabs->setObjectName(QStringLiteral("RibbonTabs"));
    for (int page = 0; page < 5; ++page) {
        auto* p = new QToolBar(RibbonTabs);
        p->setObjectName(QStringLiteral("RibbonPage%1").arg(page));
        RibbonTabs->addTab(p, QString());
    }
    auto* modes = static_cast<QToolBar*>(RibbonTabs->widget(1));
    RibbonZoom = modes->addAction(QStringLiteral("Zoom"));
    RibbonZoom->setObjectName(QStringLiteral("RibbonZoom"));
    RibbonZoom->setCheckable(true);
    connect(RibbonZoom, &QAction::triggered, this, [this] { form1_.UstawTryb(Zoom); });
    layout->addWidget(RibbonTabs);

    Podpowiedzi = new QAction(this);
    Podpowiedzi->setObjectName(QStringLiteral("Podpowiedzi"));
    Podpowiedzi->setCheckable(true);
    // The hint window is shown only while the switch is on.
    connect(Podpowiedzi, &QAction::toggled, this, [this](bool on) {
        if (!on) form1_.HideHints();
    });
    Scalaj = new QAction(this);
    Scalaj->setObjectName(QStringLiteral("Scalaj"));
    RedukujPolpasmo = new QAction(this);
    RedukujPolpasmo->setObjectName(QStringLiteral("RedukujPolpasmo"));
    connect(RedukujPolpasmo, &QAction::triggered, this,
            [this] { Optymalizujpolpasmo2(store_, form1_.Links()); });
    Help = new QAction(this);
    Help->setObjectName(QStringLiteral("Help"));
    connect(Help, &QAction::triggered, this, [this] { form1_.Pomoc2Click(); });
    OProgramie = new QAction(this);
    OProgramie->setObjectName(QStringLiteral("OProgramie"));
    connect(OProgramie, &QAction::triggered, this, [this] { form1_.Oprogramie1Click(); });
    for (QAction* a : {Podpowiedzi, Scalaj, RedukujPolpasmo, Help, OProgramie})
        modes->addAction(a);

    centreLayout_->addWidget(Ribbon1);
}

void TForm2::BuildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    SpeedButton19 = ToolButton(ToolBar1, "SpeedButton19", true);
    connect(SpeedButton19, &QToolButton::clicked, this, [this] {
        // The button shows unsaved changes; a click saves, it never marks.
        SpeedButton19->setChecked(!SpeedButton19->isChecked());
        SaveModel();
    });
    SpeedButton46 = ToolButton(ToolBar1, "SpeedButton46", false);
    connect(SpeedButton46, &QToolButton::clicked, this, [this] { SaveModelAs(); });
    SpeedButton20 = ToolButton(ToolBar1, "SpeedButton20", false);
    connect(SpeedButton20, &QToolButton::clicked, this, [this] { Jednostkimiar1Click(); });
    SpeedButton12 = ToolButton(ToolBar1, "SpeedButton12", false);
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { OpisProjektu1Click(); });
    SpeedButton14 = ToolButton(ToolBar1, "SpeedButton14", false);
    connect(SpeedButton14, &QToolButton::clicked, this, [this] { DodajMaterial(); });
    ToolBar1->addSeparator();
    SpeedButton25 = ToolButton(ToolBar1, "SpeedButton25", true);
    SpeedButton25->setText(QStringLiteral("Select"));
    SpeedButton26 = ToolButton(ToolBar1, "SpeedButton26", true);
    SpeedButton26->setText(QStringLiteral("Zoom"));
    SpeedButton27 = ToolButton(ToolBar1, "SpeedButton27", true);
    SpeedButton27->setText(QStringLiteral("Move"));
    SpeedButton28 = ToolButton(ToolBar1, "SpeedButton28", true);
    SpeedButton28->setText(QStringLiteral("Rotate"));
    const std::pair<QToolButton*, uint8_t> modeButtons[] = {
        {SpeedButton25, Select}, {SpeedButton26, Zoom}, {SpeedButton27, Move}, {SpeedButton28, Rotate}};
    for (auto [button, mode] : modeButtons)
        connect(button, &QToolButton::clicked, this, [this, mode] { form1_.UstawTryb(mode); });
    ObjectTypeChoice = new QComboBox(ToolBar1);
    ObjectTypeChoice->setObjectName(QStringLiteral("ObjectTypeChoice"));
    ObjectTypeChoice->setEnabled(false);
    ToolBar1->addWidget(ObjectTypeChoice);
    ToolBar1->addSeparator();
    SpeedButton6 = ToolButton(ToolBar1, "SpeedButton6", true);
    SpeedButton11 = ToolButton(ToolBar1, "SpeedButton11", false);
    SpeedButton11->setVisible(false);
    SpeedButton24 = ToolButton(ToolBar1, "SpeedButton24", false);
    SpeedButton24->setText(QStringLiteral("↻"));
    connect(SpeedButton24, &QToolButton::clicked, this, [this] { Repaint(); });
    SpeedButton65 = ToolButton(ToolBar1, "SpeedButton65", false);
    // A framed square: a glyph the fonts the program installs all have.
    SpeedButton65->setText(QStringLiteral("▣"));
    connect(SpeedButton65, &QToolButton::clicked, this, [this] { SpeedButton65Click(); });
    SpeedButton16 = ToolButton(ToolBar1, "SpeedButton16", false);
    SpeedButton16->setText(QStringLiteral("↶"));
    connect(SpeedButton16, &QToolButton::clicked, this, [this] { Undelete2(); });
    SpeedButton23 = ToolButton(ToolBar1, "SpeedButton23", false);
    SpeedButton23->setText(QStringLiteral("↷"));
    SpeedButton23->setEnabled(false);
    connect(SpeedButton23, &QToolButton::clicked, this, [this] { PonowUndelete(); });
    centreLayout_->addWidget(ToolBar1);
}

void TForm2::BuildSidePanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(128);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    // Each angle box beside its label (" Fx=0,0" and so on).
    for (int i = 0; i < 3; ++i) {
        auto* angleRow = new QHBoxLayout;
        AngleLabels[i] = new QLabel(Panel1);
        AngleLabels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 4));
        angleRow->addWidget(AngleLabels[i]);
        AngleEdits[i] = new QLineEdit(QStringLiteral("0"), Panel1);
        AngleEdits[i]->setObjectName(QStringLiteral("AngleEdit%1").arg(i + 1));
        angleRow->addWidget(AngleEdits[i]);
        layout->addLayout(angleRow);
    }
    const auto& a = store_.Header.ViewAngles;
    ShowViewAngles(QStringLiteral(" Fx=") + num::FormatFixedComma(a[0], 1, 4),
                   QStringLiteral(" Fy=") + num::FormatFixedComma(a[1], 1, 4),
                   QStringLiteral(" Fz=") + num::FormatFixedComma(a[2], 1, 4));
    Label15 = new QLabel(Panel1);
    Label15->setObjectName(QStringLiteral("Label15"));
    layout->addWidget(Label15);
    auto* row = new QHBoxLayout;
    SpinEdit1 = new QSpinBox(Panel1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(0, 1);
    row->addWidget(SpinEdit1);
    Label16 = new QLabel(QStringLiteral("0"), Panel1);
    Label16->setObjectName(QStringLiteral("Label16"));
    row->addWidget(Label16);
    layout->addLayout(row);
    layout->addStretch(1);
}

void TForm2::BuildSchemeBar() {
    Panel9 = new QToolBar(this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    auto label = [this](const char* name) {
        auto* l = new QLabel(Panel9);
        l->setObjectName(QString::fromLatin1(name));
        Panel9->addWidget(l);
    };
    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(Panel9);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->setMinimumContentsLength(14);
        Panel9->addWidget(c);
        return c;
    };
    ComboBox1 = combo("ComboBox1", true);
    label("Label27");
    ComboBox2 = combo("ComboBox2", false);
    SpeedButton30 = ToolButton(Panel9, "SpeedButton30", true);
    SpeedButton31 = ToolButton(Panel9, "SpeedButton31", false);
    SpeedButton32 = ToolButton(Panel9, "SpeedButton32", false);
    SpeedButton32->setText(QStringLiteral("EDIT"));
    SpeedButton35 = ToolButton(Panel9, "SpeedButton35", true);
    SpeedButton35->setText(QStringLiteral("+GRAV"));
    SpeedButton1 = ToolButton(Panel9, "SpeedButton1", false);
    Panel9->addSeparator();
    label("Label28");
    ComboBox3 = combo("ComboBox3", false);
    ComboBox3->addItem(QStringLiteral("ALL"));
    for (QToolButton* b : {SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton35})
        b->setVisible(false);
}

void TForm2::ApplyCaptions() {
    kelta::ApplyCaptions(this, ModelWindowCaptions(), store_.Language);
    kelta::ApplyHints(this, ModelWindowHints(), store_.Language);
    kelta::ApplyCaptions(this, LabelControlCaptions(), store_.Language);
    kelta::ApplyCaptions(this, CommandCaptions(), store_.Language);
    kelta::ApplyHints(this, CommandHints(), store_.Language);
    QuickSave->setText(SpeedButton19->text());
    QuickUndo->setText(Text(store_.Language, "Cofnij", "Back"));
    const auto pages = RibbonPageCaptions();
    for (int page = 0; page < RibbonTabs->count() && page < int(pages.size()); ++page)
        RibbonTabs->setTabText(page, QString::fromUtf8(CaptionIn(pages[size_t(page)], store_.Language)));
    if (form1_.Links().Results->GlobalAxesResults())
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label19")))
            l->setText(QString::fromUtf8(CaptionIn(GlobalAxesCaption(), store_.Language)));
    if (!store_.ModelFileName.isEmpty())
        RibbonCaption->setText(EditionCaption(store_.ModelFileName, store_.Language));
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
    SpeedButton19->setChecked(down);
    QuickSave->setVisible(down);
    RebuildQuickAccess();
}

bool TForm2::SaveButtonDown() const {
    return SpeedButton19->isChecked();
}

void TForm2::Repaint() {
    if (RepaintHook)
        RepaintHook();
    else
        PaintBox1->update();
}

void TForm2::FitAndRepaint() {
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
    SpeedButton25->setChecked(change.Pressed == ModeButton::Select);
    SpeedButton26->setChecked(change.Pressed == ModeButton::Zoom);
    SpeedButton27->setChecked(change.Pressed == ModeButton::Move);
    SpeedButton28->setChecked(change.Pressed == ModeButton::Rotate);
    // No other mode releases the ribbon's "Zoom".
    if (change.RibbonZoomPressed) RibbonZoom->setChecked(true);
    ObjectTypeChoice->setEnabled(change.ObjectTypeEnabled);
}

bool TForm2::HintsOn() const {
    return Podpowiedzi->isChecked();
}

void TForm2::ClearInfoLabel() {
    InfoLabel->clear();
}

void TForm2::SetModelCaption(const QString& path) {
    setWindowTitle(path);
    RibbonCaption->setText(EditionCaption(path, store_.Language));
}

void TForm2::ShowModelWindow() {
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
    RibbonQuickAccessToolbar1->update();
}

void TForm2::ShowEntryButtons() {
    for (QToolButton* b : {SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton35})
        b->setVisible(true);
}

void TForm2::SetSchemeSpinValue(int value) {
    SpinEdit1->setValue(value);
}

void TForm2::SetMergeEnabled(bool enabled) {
    Scalaj->setEnabled(enabled);
}

void TForm2::SetBandwidthReductionEnabled(bool enabled) {
    RedukujPolpasmo->setEnabled(enabled);
}

bool TForm2::BandwidthReductionEnabled() const {
    return RedukujPolpasmo->isEnabled();
}

void TForm2::PrepareNewModel(const std::array<QString, 4>& recentCaptions) {
    const uint8_t language = store_.Language;
    SpeedButton6->setChecked(false);
    RedukujPolpasmo->setEnabled(false);
    Podpowiedzi->setChecked(true);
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
    ComboBox1->setEditText(Text(language, "Schemat 1", "Scheme 1"));

    if (ClearDrawingHook)
        ClearDrawingHook();
    else
        PaintBox1->update();

    SpeedButton30->setChecked(true);
    if (ResetEditingControls) ResetEditingControls();
    saveName_.clear(); // the first save asks for a name
    SpeedButton19->setChecked(false);
    QuickSave->setVisible(false);
    SetUndoButtons(false, false); // the history is empty
    ComboBox3->clear();
    ComboBox3->addItem(QStringLiteral("ALL"));
    ComboBox3->setCurrentIndex(0);
    for (int page = 2; page <= 4; ++page)
        RibbonTabs->setTabVisible(page, false);
    RibbonTabs->setCurrentIndex(1);
    for (int i = 0; i < 3; ++i)
        AngleEdits[i]->setText(QString::number(std::lround(store_.Header.ViewAngles[i])));
    for (int k = 0; k < 4; ++k)
        RibbonRecentItems[k]->setText(recentCaptions[k]);
    RebuildQuickAccess();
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
    kelta::Undelete2(store_, form1_.Links());
}

void TForm2::PonowUndelete() {
    kelta::PonowUndelete(store_, form1_.Links());
}

void TForm2::CloseOtherWindows() {
    form1_.ZamknijInneOkna();
}

void TForm2::SetUndoButtons(bool canUndo, bool canRedo) {
    SpeedButton16->setEnabled(canUndo);
    QuickUndo->setVisible(canUndo);
    SpeedButton23->setEnabled(canRedo);
    RebuildQuickAccess();
}

void TForm2::OdtworzComboBox12() {
    const int shown = ComboBox1->currentIndex();
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(SchemeNameList(store_));
    ComboBox1->setCurrentIndex(std::clamp(shown, 0, ComboBox1->count() - 1));
    store_.Header.SchemeCount = LargestSchemeNumber(store_);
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
    if (axis >= 1 && axis <= 3) AngleEdits[size_t(axis - 1)]->setText(text);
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
    const SaveResult r = ZapiszDane(store_, path, form1_.Links());
    if (!r.Ok) {
        const auto kind = MessageKind::Error;
        form1_.Links().Messages->ShowMessage(kind, MessageTitle(kind, store_.Language), r.Message, mbOK,
                                             store_.Language);
        return false;
    }
    store_.WorkingFolder = QFileInfo(path).absolutePath();
    return true;
}

void TForm2::ModelRead(const QString& path, const SchemeControls& c) {
    const uint8_t language = store_.Language;
    ApplyCaptions();
    SetModelCaption(path);
    saveName_ = path;
    ShowEntryButtons();
    RibbonTabs->setTabVisible(0, true);
    RibbonTabs->setTabVisible(1, true);
    for (int page = 2; page <= 4; ++page)
        RibbonTabs->setTabVisible(page, false);
    RibbonTabs->setCurrentIndex(1);
    InfoPanel->setFixedHeight(24);
    SpeedButton6->setChecked(false);
    RedukujPolpasmo->setEnabled(false);
    Scalaj->setEnabled(true);
    SetUndoButtons(false, false); // the state read is the only snapshot
    StatusText->setText(Text(language, " Geometria  OK", " Geometry  OK"));
    for (int i = 0; i < 3; ++i)
        AngleEdits[i]->setText(QString::number(std::lround(store_.Header.ViewAngles[i])));

    ComboBox1->clear();
    ComboBox1->addItems(c.SchemeList);
    ComboBox1->setCurrentIndex(std::min(c.SchemeIndex, ComboBox1->count() - 1));
    if (c.CategoryIndex < ComboBox2->count()) ComboBox2->setCurrentIndex(c.CategoryIndex);
    SpinEdit1->setRange(std::min(c.SpinMin, c.SpinValue), std::max(c.SpinMax, c.SpinValue));
    SpinEdit1->setValue(c.SpinValue);
    Label16->setText(QString::number(c.SpinMax));
    SpeedButton35->setChecked(c.GravityDown);
    ComboBox3->clear();
    ComboBox3->addItems(c.GroupList.isEmpty() ? QStringList{QStringLiteral("ALL")} : c.GroupList);
    ComboBox3->setCurrentIndex(0);
    SetSaveButtonDown(false);
}

} // namespace kelta
