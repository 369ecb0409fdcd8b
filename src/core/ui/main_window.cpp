#include "core/ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/file_names.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/ui/batch_import_command.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window_texts.h"
#include "core/ui/screen_fit.h"

namespace kelta {

TForm1::TForm1(ModelStore& store, Services neighbours, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), Arguments(std::move(arguments)), store_(store), n_(neighbours) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ProgramCaption));
    setMouseTracking(true);
    resize(800, 160);

    AskModelFile = [this]() {
        QString shown;
        const QString path =
            AskOpenFileName(this, DialogTitleText(DialogTitle::OpenModel, store_.Language),
                            store_.WorkingFolder, QStringLiteral("*.klt (*.klt);;*.* (*)"), &shown);
        // The dialog leaves out the files whose names the program cannot
        // carry: a user who found no model there is told why.
        if (path.isEmpty())
            if (const QString notice = NamesOutsideUtf8Notice(shown, store_.Language); !notice.isEmpty())
                ShowText(int(MessageKind::Information), notice);
        return path;
    };
    AskBatchFile = [this]() {
        return AskOpenFileName(this, BatchFileDialogTitle(store_.Language), store_.WorkingFolder,
                               QStringLiteral("*.dan (*.dan);;*.* (*)"));
    };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, [this] { Guard([this] { Timer2Timer(); }); });

    BuildMenus();
    BuildCentre();
    ShowRecentCaptions();
    ApplyCaptions();

    // Windows whose parts already offer a close operation; the others set
    // theirs when they are built.
    SetWindowCloser(OtherWindow::Oblicz, [this] { n_.Get<SchemeCalculatorCommands>().TOblicz_OKBtnClick(); });
    SetWindowCloser(OtherWindow::Form5, [this] { n_.Get<GroupWindowControls>().CloseGroupListWindow(); });
    SetWindowCloser(OtherWindow::Form10, [this] { n_.Get<ObjectWindowFields>().ZamknijForm10(); });
    SetWindowCloser(OtherWindow::Form19, [this] { n_.Get<AnalysisWindows>().CloseWindows(); });
    SetWindowCloser(OtherWindow::Support2D, [this] { n_.Get<QuickSupportControls>().CloseSupport2D(); });

    Inicjacja();
    // The watch of the computation module ticks from start; the analysis
    // bridge connects its handler to Timer1.
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::BuildMenus() {
    auto action = [this](QMenu* menu, const char* name, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        menu->addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { Guard([this, slot] { (this->*slot)(); }); });
        return a;
    };
    auto menu = [this](QMenu* parentMenu, const char* name) {
        auto* m = parentMenu ? new QMenu(parentMenu) : new QMenu(menuBar());
        m->setObjectName(QString::fromLatin1(name));
        if (parentMenu)
            parentMenu->addMenu(m);
        else
            menuBar()->addMenu(m);
        return m;
    };

    File1 = menu(nullptr, "File1");
    New1 = action(File1, "New1", &TForm1::NowyModelOgolny);
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1 = action(File1, "Open1", &TForm1::Open1Click);
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Import1 = menu(File1, "Import1");
    PlikWsadowy = new QAction(this); // the batch-file import connects its command here
    PlikWsadowy->setObjectName(QStringLiteral("PlikWsadowy"));
    Import1->addAction(PlikWsadowy);
    File1->addSeparator();
    RecentItems[0] = action(File1, "N11", &TForm1::N11Click);
    RecentItems[1] = action(File1, "N21", &TForm1::N21Click);
    RecentItems[2] = action(File1, "N31", &TForm1::N31Click);
    RecentItems[3] = action(File1, "N41", &TForm1::N41Click);
    File1->addSeparator();
    Exit1 = action(File1, "Exit1", &TForm1::Exit1Click);

    Analiza1 = menu(nullptr, "Analiza1");
    Obliczenia = new QAction(this); // the analysis bridge connects the compute command
    Obliczenia->setObjectName(QStringLiteral("Obliczenia"));
    Analiza1->addAction(Obliczenia);
    Opcje1 = action(Analiza1, "Opcje1", &TForm1::Opcje1Click);

    Wyniki1 = menu(nullptr, "Wyniki1");
    Zbirwynikw1 = menu(Wyniki1, "Zbirwynikw1");
    Pobierz2 = new QAction(this); // text results: the analysis bridge connects it
    Pobierz2->setObjectName(QStringLiteral("Pobierz2"));
    Zbirwynikw1->addAction(Pobierz2);
    Grafika1 = menu(Wyniki1, "Grafika1");
    Pobierz1 = new QAction(this); // results graphics: the results display connects it
    Pobierz1->setObjectName(QStringLiteral("Pobierz1"));
    Grafika1->addAction(Pobierz1);

    Language1 = menu(nullptr, "Language1");
    Polish1 = new QAction(this);
    Polish1->setObjectName(QStringLiteral("Polish1"));
    English1 = new QAction(this);
    English1->setObjectName(QStringLiteral("English1"));
    // The language that is on carries a mark.
    auto* languages = new QActionGroup(this);
    for (QAction* a : {Polish1, English1}) {
        a->setCheckable(true);
        languages->addAction(a);
        Language1->addAction(a);
    }
    connect(Polish1, &QAction::triggered, this, [this] { Guard([this] { Polish1Click(); }); });
    connect(English1, &QAction::triggered, this, [this] { Guard([this] { English1Click(); }); });

    Pomoc2 = menu(nullptr, "Pomoc2");
    HelpOnLine1 = action(Pomoc2, "HelpOnLine1", &TForm1::Pomoc2Click);
    Oprogramie1 = action(Pomoc2, "Oprogramie1", &TForm1::Oprogramie1Click);
}

void TForm1::BuildCentre() {
    // One row: the start picture or the calendar (put first by the analysis
    // wiring), then a column of the buttons over the progress of a
    // computation. The progress line (Label21, and the stop button the
    // launch puts beside it) sits under the buttons, in the height the
    // calendar takes anyway, so showing it widens nothing and moves no
    // button (the buttons keep to the top of the column); and the status
    // bar is there from the start, so the first message of a run adds no
    // row. The main window keeps its size whatever shows in it: it grows to
    // its minimum but never shrinks back.
    auto* centre = new QWidget(this);
    centre->setMouseTracking(true);
    auto* row = new QHBoxLayout(centre);
    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    auto button = [&](const char* name) {
        auto* b = new QPushButton(centre);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    SpeedButton2 = button("SpeedButton2");
    SpeedButton2->setVisible(false); // shown once a model exists
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Guard([this] { SpeedButton2Click(); }); });
    SpeedButton18 = button("SpeedButton18");
    connect(SpeedButton18, &QPushButton::clicked, this, [this] { Guard([this] { Monitor(); }); });
    buttons->addStretch(1);
    Label10 = new QLabel(centre);
    Label10->setObjectName(QStringLiteral("Label10"));
    buttons->addWidget(Label10);
    SpeedButton1 = button("SpeedButton1");
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guard([this] { Exit1Click(); }); });

    auto* progress = new QWidget(centre);
    progress->setObjectName(QStringLiteral("Progress"));
    auto* progressRow = new QHBoxLayout(progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    Label21 = new QLabel(progress);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->hide(); // shown while a computation runs or results are read
    progressRow->addWidget(Label21);
    progressRow->addStretch(1);
    column->addWidget(progress);
    column->addStretch(1);
    setCentralWidget(centre);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The status line tells a verdict whole: a message wider than the line
    // (a refusal naming its file) widens the window as far as the screen
    // allows, whoever writes it.
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& text) { FitStatusLine(text); });
}

void TForm1::FitStatusLine(const QString& text) {
    if (text.isEmpty()) return;
    QStatusBar* line = statusBar();
    // Room for the text beside the line's margins and its size grip.
    constexpr int Margins = 24;
    const int missing = line->fontMetrics().horizontalAdvance(text) + Margins - line->contentsRect().width();
    if (missing <= 0) return;
    int widest = width() + missing;
    if (const QScreen* s = screen())
        widest = std::min(widest, s->availableGeometry().width() - (frameGeometry().width() - width()));
    if (widest <= width()) return;
    resize(widest, height());
    if (isVisible()) FitWindowOnScreen(this);
}

void TForm1::Guard(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ApplicationEvents1Exception(QStringLiteral("Unknown error"));
    }
}

void TForm1::ShowVerdict(const QString& text) {
    // One line: a message of several lines is told in the line's words.
    statusBar()->showMessage(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());
}

void TForm1::ShowText(int kind, const QString& text) {
    const auto k = MessageKind(kind);
    n_.Get<MessagePresenter>().ShowMessage(k, MessageTitle(k, store_.Language), text, mbOK, store_.Language);
}

bool TForm1::AskNoOk(const QString& text) {
    const auto k = MessageKind::Confirmation;
    return n_.Get<MessagePresenter>().ShowMessage(k, MessageTitle(k, store_.Language), text, mbNo | mbOK,
                                                  store_.Language) == mrOk;
}

void TForm1::ApplyCaptions() {
    kelta::ApplyCaptions(this, MainWindowCaptions(), store_.Language);
    ShowRecentCaptions();
    Polish1->setChecked(store_.Language != LanguageEnglish);
    English1->setChecked(store_.Language == LanguageEnglish);
}

// --- start-up and shutdown ---------------------------------------------------

void TForm1::Inicjacja() {
    // The program keeps its own decimal comma in its windows (the numbers
    // module) and leaves the user's locale settings alone.
    store_.ProgramFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!store_.ProgramFolder.endsWith(QDir::separator())) store_.ProgramFolder += QDir::separator();
    store_.SetWorkingFolder(QString());

    ModelSettings& s = store_.Settings;
    s.SetMergePrecision(0.001f);
    s.MaxElementSize = 0.2f;
    s.SolverFormatFlag = 1;
    s.ArgumentCount = uint8_t(std::min<qsizetype>(Arguments.size(), 255));
    s.RememberedGroupIndex[0] = s.RememberedGroupIndex[1] = 0;
    s.ShownElementCount = 0;
    s.EyeOffset = {0, 0, 1000};
    s.ViewAxis1 = {1, 0, 0};
    s.ViewAxis2 = {0, 1, 0};
    s.ViewAxis3 = {0, 0, 1};
    if (RebuildViewMatrix) RebuildViewMatrix();
    store_.Header.ViewAngles[0] = store_.Header.ViewAngles[1] = store_.Header.ViewAngles[2] = 0;
    s.PrincipalStressMark = 0;
    s.VisibleGroups = SetofByte{0};
    s.ModelLoaded = 0;
    s.MeshView = 0;
    s.ModelView = 1;

    WheelTarget = 0;
    Timer2->start();
    store_.Inicjuj();
}

void TForm1::WindowsCreated() {
    n_.Get<ModelViewControls>().SetRepaintTag(-1);
    Rozdzielczosc(true, 1600, 100, 60, 16, 1200);
}

bool TForm1::Rozdzielczosc(bool Start, int Width, int Scale, int Frequency, int BitsPerPixel, int Height) {
    // Where the desktop lets no program change the display mode, start-up and
    // shutdown go on in the user's own mode and nothing is reported.
    if (!platform::DisplayModeServiceAvailable()) return false;
    if (SavedMode.Width == 1600 && !Start) return false;
    platform::DisplayMode wanted{Width, Height, BitsPerPixel, Frequency};
    (void)Scale;
    if (Start) {
        platform::CurrentDisplayMode(SavedMode);
        const int screenWidth = screen() ? screen()->size().width() : SavedMode.Width;
        SavedScalePercent = screenWidth > 0 ? SavedMode.Width * 100 / screenWidth : 100;
        wanted = ChooseDisplayMode(platform::EnumerateDisplayModes(), wanted);
    }
    const auto result = platform::ApplyDisplayMode(wanted);
    if (wanted.Width != SavedMode.Width || wanted.Height != SavedMode.Height)
        ShowText(int(MessageKind::Information), DisplayModeReport(result, store_.Language));
    return true;
}

void TForm1::Timer2Timer() {
    Timer2->stop();
    if (LoadProfile) LoadProfile();
    if (const auto path = ModelArgument(Arguments)) {
        // The caption names the file while it is read; it and the recent list
        // keep the file only when it was read.
        const QString previous = ModelPath();
        SetModelPath(*path);
        if (SpeedButton2Click())
            AddRecent(*path);
        else if (ModelPath() == *path)
            SetModelPath(previous);
    }
    n_.Get<StatusControls>().RebuildQuickAccess();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // A running computation is stopped only when the user agrees, and
    // unsaved work is never dropped without asking.
    bool stop = false;
    Guard([&] { stop = !n_.Get<AnalysisWindows>().MayClose() || !AskSaveChanges(); });
    if (stop) {
        event->ignore();
        return;
    }
    closing_ = true;
    Guard([this] {
        if (WriteProfile) WriteProfile();
        Rozdzielczosc(false, SavedMode.Width, SavedScalePercent, SavedMode.Frequency, SavedMode.BitsPerPixel,
                      SavedMode.Height);
    });
    event->accept();
    // Closing the main window ends the program, whatever other window is open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TForm1::Exit1Click() {
    // The close asks the analysis bridge whether a running computation may stop.
    close();
}

void TForm1::ApplicationEvents1Exception(const QString& message) {
    // An error raised while the question is up (or by the undo it starts) must
    // not stack questions on top of each other.
    if (handlingError_) return;
    handlingError_ = true;
    try {
        if (AskNoOk(UndoQuestion(message, store_.Language))) n_.Get<UndoControls>().Undelete2();
    } catch (...) {
    }
    handlingError_ = false;
    QCoreApplication::processEvents();
}

void TForm1::ApplicationEvents1Restore() {
    if (!store_.ResultsLoaded) return;
    n_.Get<ResultPaletteWindows>().ShowPalettes();
    n_.Get<DimensionControls>().ShowDimensionTool();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) {
        if (auto* e = static_cast<QWindowStateChangeEvent*>(event); e->oldState() & Qt::WindowMinimized)
            Guard([this] { ApplicationEvents1Restore(); });
    }
    QMainWindow::changeEvent(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    WheelTarget = 0;
    QMainWindow::mouseMoveEvent(event);
}

void TForm1::RefreshForms() {
    n_.Get<ToolWindowControls>().ShowToolWindows();
}

// --- interaction modes and tool windows ---------------------------------------

void TForm1::UstawTryb(uint8_t Tryb) {
    const ModeChange change = kelta::UstawTryb(store_, Tryb);
    if (change.Known) n_.Get<StatusControls>().SetStatusText(change.StatusText);
    n_.Get<StatusControls>().ShowModeButtons(change);
}

void TForm1::WsunInneOkna() {
    n_.Get<ToolWindowControls>().CollapseToolWindows();
    n_.Get<QuickSupportControls>().CloseSupport2D();
    const QRect frame = n_.Get<ModelFileControls>().ModelWindowFrame();
    if (store_.ResultsLoaded) n_.Get<ResultPaletteWindows>().ParkPalettes(frame);
    n_.Get<ToolWindowControls>().ParkToolWindows(frame);
}

void TForm1::SetWindowCloser(OtherWindow which, std::function<void()> closer) {
    closers_[size_t(which)] = std::move(closer);
}

void TForm1::ZamknijInneOkna() {
    WsunInneOkna();
    for (const auto& close : closers_)
        if (close) close();
    if (store_.ResultsLoaded) n_.Get<ResultPaletteWindows>().CollapsePalettes();
    HideHints();
}

void TForm1::UstawFiszka(const QString& Line1, const QString& Line2, const QString& Line3,
                         const QString& Line4) {
    if (!n_.Get<StatusControls>().HintsOn() || !Fiszka) return;
    Fiszka->Fill({Line1, Line2, Line3, Line4});
}

void TForm1::HideHints() {
    if (Fiszka) Fiszka->HideHints();
}

// --- model commands ------------------------------------------------------------

QString TForm1::ModelPath() const {
    return store_.ModelFileName;
}

void TForm1::SetModelPath(const QString& given) {
    const QString path = KeptPath(given);
    store_.ModelFileName = path;
    setWindowTitle(path.isEmpty() ? QString::fromLatin1(ProgramCaption) : path);
}

void TForm1::SetRecent(const RecentEntries& entries) {
    recent_ = entries;
    for (QString& path : recent_)
        path = KeptPath(path);
    ShowRecentCaptions();
}

void TForm1::AddRecent(const QString& path) {
    if (AddRecentEntry(recent_, KeptPath(path))) ShowRecentCaptions();
}

std::array<QString, 4> TForm1::RecentCaptions() const {
    std::array<QString, 4> captions;
    for (int k = 1; k <= 4; ++k)
        captions[k - 1] = RecentCaption(k, recent_[k - 1]);
    return captions;
}

void TForm1::ShowRecentCaptions() {
    const auto captions = RecentCaptions();
    // Only entries that name a file are listed.
    for (int k = 0; k < 4; ++k)
        if (RecentItems[k]) {
            RecentItems[k]->setText(captions[k]);
            RecentItems[k]->setVisible(!recent_[size_t(k)].isEmpty());
        }
    emit RecentChanged();
}

bool TForm1::AskSaveChanges() {
    // Text typed into an open description editor is a change of the model
    // even before the editor is closed; an edited help text is unsaved work.
    if (CommitDescription) CommitDescription();
    const bool model = n_.Get<ModelFileControls>().SaveButtonDown() || ModelDiffersFromSaved(store_);
    const bool help = UnsavedHelpText && UnsavedHelpText();
    if (!model && !help) return true;
    switch (MessageOut(store_, n_, 10)) {
    case mrYes:
        if (model && !n_.Get<ModelFileControls>().SaveModel()) return false;
        return !help || !SaveHelpText || SaveHelpText();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TForm1::ReadModelAgain() {
    const uint8_t language = store_.Language;
    keepLanguage_ = true;
    const bool read = OtworzZbiorKelta(false);
    keepLanguage_ = false;
    store_.Language = language;
    return read;
}

bool TForm1::OtworzZbiorKelta(bool Pytaj) {
    // Repaints wait while the model is read; whatever the read ends in, the
    // gate is lowered again so the picture follows the model that is there.
    struct GateDuringRead {
        ModelViewControls& editor;
        const bool raised = editor.RepaintTag() == 0;
        explicit GateDuringRead(ModelViewControls& e) : editor(e) {
            if (raised) editor.SetRepaintTag(1);
        }
        ~GateDuringRead() {
            if (raised && editor.RepaintTag() == 1) editor.SetRepaintTag(0);
        }
    } gate(n_.Get<ModelViewControls>());
    const QString path = KeptPath(Pytaj ? AskModelFile() : ModelPath());
    const uint8_t language = store_.Language;
    const OpenResult r = kelta::OtworzZbiorKelta(store_, path, n_, ReaderServices);
    // The status line told the outcome of what came before (a run's "Analiza
    // OK"): a model read, or refused, is the state now.
    if (r.Status != OpenStatus::NoPath) statusBar()->clearMessage();
    switch (r.Status) {
    case OpenStatus::NoPath:
        return false;
    case OpenStatus::Refused:
        // The model in memory, the captions and the save name stay as they
        // were, so a later save cannot overwrite the refused file.
        ShowVerdict(r.Message);
        ShowText(int(MessageKind::Error), r.Message);
        return false;
    case OpenStatus::ReadOldVersion:
        ShowText(int(MessageKind::Error), r.Message);
        break;
    case OpenStatus::Read:
        break;
    }
    if (!r.Notice.isEmpty()) ShowText(int(MessageKind::Information), r.Notice);
    if (CloseModelWindows) CloseModelWindows();
    SetModelPath(path);
    // The folder of the model read is the working folder, where the file
    // dialogs start.
    store_.SetWorkingFolder(QFileInfo(path).absolutePath());
    // The file sets the language; another one than before is switched to
    // through the language command, as if chosen from the menu. A model read
    // again keeps the user's.
    if (keepLanguage_) store_.Language = language;
    if (store_.Language != language)
        SwitchLanguage(store_.Language);
    else
        ApplyCaptions();
    n_.Get<ModelFileControls>().ModelRead(path, r.Controls);
    if (ShowDescription) ShowDescription(store_.Description);
    UstawTryb(Zoom);
    SpeedButton2->setVisible(true);
    return true;
}

void TForm1::NowyModelOgolny() {
    if (!AskSaveChanges()) return;
    Inicjacja();
    if (CloseModelWindows) CloseModelWindows();
    if (UncheckGeneralUnits) UncheckGeneralUnits();
    n_.Get<ResultPaletteWindows>().ActivateForm14();
    n_.Get<ResultPaletteWindows>().ActivateForm15();
    n_.Get<ResultCharts>().ActivateForm3();
    n_.Get<ResultCharts>().ActivateUnitWykres();
    n_.Get<ToolWindowControls>().ActivateWindows();
    n_.Get<AnalysisWindows>().AnalysisDialogActivate();
    Timer2->stop();
    SwitchLanguage(store_.Language);

    ModelSettings& s = store_.Settings;
    s.ModelLoaded = 1;
    SetModelPath(QString::fromLatin1(NewModelName));
    store_.ResultsLoaded = 0;
    SpeedButton2->setVisible(true);
    s.MeshView = 0;
    s.ModelView = 1;
    n_.Get<ModelFileControls>().SetModelCaption(QString::fromLatin1(NewModelName));
    n_.Get<ModelFileControls>().PrepareNewModel(RecentCaptions());
    n_.Get<ModelFileControls>().StartAnalysisKind();
    n_.Get<AnalysisWindows>().SetAnalysisInputName(QStringLiteral("Noname1.ZIV"));

    ModelHeader& h = store_.Header;
    h.ExtentMin = {-3, -3, -3};
    h.ExtentMax = {3, 3, 3};
    const TPoint3D d = h.ExtentMax - h.ExtentMin;
    const float diagonal = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    const QSize area = n_.Get<ModelViewControls>().DrawingAreaSize();
    h.FittedScale = NewModelFittedScale(area.width(), area.height(), diagonal);
    h.Scale = h.FittedScale;

    h.N = 0;
    s.VisibleGroups = SetofByte{0};
    store_.Counters.GroupCount = 0;
    if (ClearDescription) ClearDescription();
    n_.Get<ModelFileControls>().ShowModelWindow();
    RefreshForms();

    n_.Get<ModelFileControls>().SetModelWindowEnabled(false);
    // The hints describe the units window: they come with it, and its OK
    // (or Cancel) takes them away.
    const auto hints = NewModelHints(store_.Language);
    UstawFiszka(hints[0], hints[1], hints[2], hints[3]);
    if (ShowUnitsForNewModel) ShowUnitsForNewModel();
    n_.Get<ModelFileControls>().SetModelWindowEnabled(true);
    store_.DepthOrderRefresh = 0;
    if (DiscardPendingInput) DiscardPendingInput();
    // The new model, its units chosen, is what its first save is measured by.
    MarkModelSaved(store_);
    n_.Get<ModelFileControls>().SetSaveButtonDown(false);
    n_.Get<StatusControls>().RebuildQuickAccess();
}

void TForm1::Open1Click() {
    if (!AskSaveChanges()) return;
    SwitchLanguage(store_.Language);
    if (!OtworzZbiorKelta(true)) return;
    n_.Get<ModelFileControls>().StartAnalysisKind();
    AddRecent(ModelPath());
    n_.Get<StatusControls>().ClearInfoLabel();
    RefreshForms();
    n_.Get<ModelFileControls>().ShowModelWindow();
    n_.Get<ModelFileControls>().SetModelWindowEnabled(true);
    if (DiscardPendingInput) DiscardPendingInput();
    n_.Get<ModelViewControls>().FitAndRepaint();
    n_.Get<StatusControls>().RebuildQuickAccess();
}

void TForm1::RecentClick(int k) {
    if (k < 1 || k > 4) return;
    const QString path = recent_[k - 1];
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowText(int(MessageKind::Information), MissingFileMessage(path, store_.Language));
        n_.Get<StatusControls>().RebuildQuickAccess();
        return;
    }
    if (!AskSaveChanges()) return;
    const QString previous = ModelPath();
    SetModelPath(path);
    SwitchLanguage(store_.Language);
    if (!OtworzZbiorKelta(false)) {
        if (ModelPath() != previous) SetModelPath(previous);
        return;
    }
    n_.Get<ModelFileControls>().StartAnalysisKind();
    if (k > 1) {
        MoveRecentEntryToTop(recent_, k);
        ShowRecentCaptions();
    }
    RefreshForms();
    n_.Get<ModelFileControls>().ShowModelWindow();
    n_.Get<ModelFileControls>().SetModelWindowEnabled(true);
    n_.Get<ModelViewControls>().FitAndRepaint();
    n_.Get<StatusControls>().RebuildQuickAccess();
}

bool TForm1::SpeedButton2Click() {
    return OpenGeometry(false);
}

bool TForm1::ReturnToModel() {
    return OpenGeometry(true);
}

bool TForm1::OpenGeometry(bool again) {
    if (!AskSaveChanges()) return false;
    n_.Get<StatusControls>().ClearInfoLabel();
    if (!(again ? ReadModelAgain() : OtworzZbiorKelta(false))) return false;
    n_.Get<SchemeListControls>().SetSchemeSpinValue(1);
    n_.Get<MeshDisplayControls>().SetMergeEnabled(true);
    n_.Get<ModelFileControls>().SetSaveButtonDown(false);
    RefreshForms();
    n_.Get<ModelFileControls>().ShowModelWindow();
    n_.Get<MeshDisplayControls>().ShowEntryButtons();
    n_.Get<ModelFileControls>().SetModelWindowEnabled(true);
    n_.Get<ModelViewControls>().SetRepaintTag(0);
    n_.Get<ModelViewControls>().Repaint();
    n_.Get<StatusControls>().RebuildQuickAccess();
    return true;
}

void TForm1::Monitor() {
    n_.Get<MonitorLog>().Monitor();
}

void TForm1::BringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    FitWindowOnScreen(this);
    raise();
    activateWindow();
}

void TForm1::Opcje1Click() {
    if (ShowOptions) ShowOptions();
}

void TForm1::Oprogramie1Click() {
    if (ShowAbout) ShowAbout();
}

void TForm1::Pomoc2Click() {
    if (ShowHelp) ShowHelp();
}

} // namespace kelta
