#pragma once
// TForm1: the main window of the program (the start window). Its caption
// holds the path of the current model file; its menus offer a new model,
// opening a model, the four recent files, the computation, the options, help
// and About; "Geometria" brings the current model into the model window.

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>

#include "core/model_file.h"
#include "core/neighbours.h"
#include "core/startup.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace kelta {

class ModelStore;
struct ModeChange;
class TFiszka;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services =
        Uses<ModelFileControls, ModelViewControls, SchemeListControls, MeshDisplayControls, StatusControls,
             UndoControls, CaptionsAndLooks, ToolWindowControls, ObjectWindowFields, GroupWindowControls,
             QuickSupportControls, DimensionControls, ResultPaletteWindows, ResultCharts,
             AnimationOptionsWindow, SchemeCalculatorCommands, MonitorLog, AnalysisWindows, SolidViewServices,
             MeshServices, MessagePresenter, ProgressTrayServices>;

    // arguments: the command-line arguments after the program's own name.
    TForm1(ModelStore& store, Services neighbours, QStringList arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- start-up and shutdown -----------------------------------------------
    // Start defaults of the model and the reset of the store; starts the
    // one-shot start-up timer.
    void Inicjacja();
    // Saves and switches the display mode (Start true) or puts it back.
    bool Rozdzielczosc(bool Start, int Width, int Scale, int Frequency, int BitsPerPixel, int Height);
    // The start-up timer: profile, then the model named on the command line.
    void Timer2Timer();
    // "&Koniec" and "&Zakończ program": closes the program unless the
    // computation watch is reading its status file.
    void Exit1Click();
    // An error that reached the application: the undo question, undo on OK.
    void ApplicationEvents1Exception(const QString& message);
    // The program restored from the task bar.
    void ApplicationEvents1Restore();
    // Makes the tool windows visible again.
    void RefreshForms();
    // Shown after every window exists: the first paint of the model window
    // waits until a model is shown.
    void WindowsCreated();

    // --- interaction modes and tool windows ---------------------------------
    void UstawTryb(uint8_t Tryb);
    void WsunInneOkna();
    void ZamknijInneOkna();
    // Fills the hint window while the model window's "Podpowiedzi" is on;
    // otherwise leaves it as it was. An empty line stays hidden.
    void UstawFiszka(const QString& Line1, const QString& Line2 = {}, const QString& Line3 = {},
                     const QString& Line4 = {});
    // Hides the hint window when it is shown.
    void HideHints();

    // --- model commands ------------------------------------------------------
    void NowyModelOgolny();
    void Open1Click();
    void RecentClick(int k); // N11Click .. N41Click
    void N11Click() { RecentClick(1); }
    void N21Click() { RecentClick(2); }
    void N31Click() { RecentClick(3); }
    void N41Click() { RecentClick(4); }
    bool SpeedButton2Click(); // "Geometria": true when the model was read
    // "Geometria" for the model whose results were shown: the model read
    // again keeps the language the user chose.
    bool ReturnToModel();
    void Monitor();
    // The window shown in front of the others and active, wholly on the
    // screen (the model window, which fills the screen, covers it).
    void BringToFront();
    void Opcje1Click();
    void Oprogramie1Click();
    void Pomoc2Click();
    // Reads a model: with Pytaj the open dialog asks for the file, otherwise
    // the current model path is read. True when a model was read.
    bool OtworzZbiorKelta(bool Pytaj);
    // Reads the current model path again for the results and the return
    // from them: the model is the one the user is working on, so the
    // language the user chose stays whatever the file holds.
    bool ReadModelAgain();
    // The status line tells the outcome of the last run or read, in one line;
    // a model read clears what it told before.
    void ShowVerdict(const QString& text);

    // Current model path (the caption) and the recent-file entries.
    QString ModelPath() const;
    void SetModelPath(const QString& path);
    const RecentEntries& Recent() const { return recent_; }
    void SetRecent(const RecentEntries& entries);
    // The recent-files rule for path (after open and Save As).
    void AddRecent(const QString& path);
    std::array<QString, 4> RecentCaptions() const;

    // Re-applies the captions of the current language.
    void ApplyCaptions();
    // "&Polish" and "&English": switch the interface language at once
    // (the main and model windows, the category lists, and the windows that
    // caption themselves when activated).
    void Polish1Click() { SwitchLanguage(0); }
    void English1Click() { SwitchLanguage(1); }
    void SwitchLanguage(uint8_t language);
    // Closes the options dialog when it is the active window.
    std::function<void()> CloseOptionsIfActive;

    // --- what later windows plug in -----------------------------------------
    // What the model file reader runs after reading (cleaning, the first undo
    // snapshot, the derived units).
    OpenServices ReaderServices;
    // Shows the description read with a model.
    std::function<void(const QString& text)> ShowDescription;
    // The appearance profile, loaded at start and written at the end.
    std::function<void()> LoadProfile;
    std::function<void()> WriteProfile;
    std::function<void()> ShowOptions;          // the options dialog
    std::function<void()> ShowUnitsForNewModel; // the units window for a new model
    std::function<void()> UncheckGeneralUnits;  // the units window's general-units switch
    std::function<void()> ClearDescription;     // empties the description editor
    std::function<void()> ShowAbout;            // the About box, modally
    std::function<void()> ShowHelp;             // the help window
    std::function<void()> DiscardPendingInput;  // discards pending keyboard and mouse input
    std::function<void()> RebuildViewMatrix;    // the view follows the view axes again
    // The windows that ZamknijInneOkna closes, in its order; each sets the
    // operation that closes it when it is visible.
    enum class OtherWindow {
        Oblicz,
        Form5,
        Form10,
        Form12,
        LabelUnit,
        Beton,
        Przekroj,
        Form16,
        Form17,
        Form19,
        PrzekrojCancel,
        Opis,
        Jednostki,
        Obwiednia,
        UnitWykres,
        Tacka,
        Support2D,
        Count
    };
    void SetWindowCloser(OtherWindow which, std::function<void()> closer);

    // Questions the commands ask; tests answer them.
    // Open dialog for a model file; empty when cancelled.
    std::function<QString()> AskModelFile;
    // Open dialog for a batch file; empty when cancelled.
    std::function<QString()> AskBatchFile;

    // The windows of the model hidden (the tool overlays, the palettes, the
    // run tray, the charts): a model that replaces another starts without
    // them.
    std::function<void()> CloseModelWindows;

    // Text editors whose unsaved text is unsaved work: the description
    // editor's text becomes a change of the model ("Zapisz model" down); the
    // help window's text is asked about with the model and saved on Yes
    // (SaveHelpText false when it was not saved).
    std::function<void()> CommitDescription;
    std::function<bool()> UnsavedHelpText;
    std::function<bool()> SaveHelpText;

    // Unsaved work: asks message 10 while "Zapisz model" is down, a save
    // would write the model otherwise than its file, or an editor
    // holds unsaved text; Yes saves.
    // False when the command must stop (Cancel, or the save did not happen).
    bool AskSaveChanges();

    // State kept by the main window.
    QStringList Arguments;
    uint8_t WheelTarget = 0;
    platform::DisplayMode SavedMode;
    int SavedScalePercent = 100;

    // The hint window, created in its place in the start-up order.
    TFiszka* Fiszka = nullptr;

    // Controls that other parts of the program use directly.
    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QMenu* Import1 = nullptr;              // "&Import..."
    QAction* PlikWsadowy = nullptr;        // its "Plik wsadowy": the batch-file import
    std::array<QAction*, 4> RecentItems{}; // N11, N21, N31, N41
    QAction* Exit1 = nullptr;
    QMenu* Analiza1 = nullptr;
    QAction* Obliczenia = nullptr;
    QAction* Opcje1 = nullptr;
    QMenu* Wyniki1 = nullptr;
    QMenu* Zbirwynikw1 = nullptr;
    QAction* Pobierz2 = nullptr;
    QMenu* Grafika1 = nullptr;
    QAction* Pobierz1 = nullptr;
    QMenu* Language1 = nullptr;
    QAction* Polish1 = nullptr;
    QAction* English1 = nullptr;
    QMenu* Pomoc2 = nullptr;
    QAction* HelpOnLine1 = nullptr;
    QAction* Oprogramie1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;  // "Geometria"
    QPushButton* SpeedButton18 = nullptr; // monitor
    QPushButton* SpeedButton1 = nullptr;  // "&Zakończ program"
    QLabel* Label10 = nullptr;
    QLabel* Label21 = nullptr; // progress of a computation
    QTimer* Timer1 = nullptr;  // 1-second watch of the computation module
    QTimer* Timer2 = nullptr;  // one-shot start-up timer

  signals:
    // The recent-file list changed: every menu that lists it is captioned
    // again from it, so that each item shows the file it opens.
    void RecentChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool keepLanguage_ = false; // a model read again keeps the language
    bool OpenGeometry(bool again);
    void BuildMenus();
    void BuildCentre();
    // Runs a command; an error that escapes it goes to the application's
    // error handler, never into the event loop.
    void Guard(const std::function<void()>& command);
    void ShowRecentCaptions();
    // The window widened, within the screen, so that the status line shows
    // the message whole.
    void FitStatusLine(const QString& text);
    // Message boxes through the program's message presenter.
    void ShowText(int kind, const QString& text);
    bool AskNoOk(const QString& text);

    ModelStore& store_;
    Services n_;
    RecentEntries recent_;
    std::array<std::function<void()>, size_t(OtherWindow::Count)> closers_;
    bool handlingError_ = false;
    bool closing_ = false;
};

} // namespace kelta
