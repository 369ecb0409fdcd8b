#pragma once
// TForm3: the chart window ("Rysowanie wykresu"), which shows the chart on
// show (ChartData) of every chart command: its paint area with the cached
// picture, the legend, the two markers with the cut and the strip forces,
// the value read-out, the text and picture export and the fonts.

#include <QMainWindow>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "results/chart_figures.h"
#include "results/chart_markers.h"
#include "results/ui/chart_panels.h"

class QAction;
class QMenu;
class QPrinter;
class QToolButton;

namespace kelta {

class ModelStore;
class TText2Unit;
struct ResultViewState;

class TForm3 : public QMainWindow {
    Q_OBJECT
  public:
    TForm3(ModelStore& store, ResultViewState& state, QWidget* parent = nullptr);
    ~TForm3() override;

    // What the window needs of the others.
    struct Services {
        std::function<void(bool)> ModelWindowEnabled;
        std::function<ChartUnits()> Units;
        std::function<std::pair<int, int>()> RunKind; // the run's integers 1 and 2
        std::function<bool()> NoBackground;           // the model window's "Bez tła"
        std::function<void()> HideHint;               // the model window's hint window
        // Where the structure is drawn on the screen: the window opens clear
        // of it where the screen has room.
        std::function<QRect()> DrawnStructure;
        std::function<void()> ClearPicked;         // the picked item and the results hover tip
        std::function<void(uint8_t mode)> SetMode; // UstawTryb
        std::function<void()> ElementPairsOff;     // the section window's "Rysuj wykres" tag
        std::function<void()> SendMainWindowBack;
        std::function<void(int code)> Message;          // MessageOut
        std::function<void(const QString& text)> Error; // a file that could not be written
        // The thickness of an element (text cell 1 of its section entry).
        std::function<std::optional<double>(int element)> Thickness;
        // Dialogs; tests replace them. An empty name writes nothing.
        std::function<QString(const QString& filter, const QString& name)> AskSaveName;
        std::function<bool(QFont& font)> AskFont;
        std::function<bool(QPrinter& printer)> AskPrint;
        std::function<bool(QPrinter& printer)> AskPrintSetup;
    };
    Services Hooks;

    // Element-pair mode: the chart by elements of the section window, whose
    // points 2k - 1 and 2k form one segment.
    bool ElementPairs = false;
    ChartFonts Fonts;

    // Prepares ChartData and draws it, showing the window when hidden.
    void UstawWykres(bool Przytnij);
    // Draws ChartData; First also resets the markers.
    void RysujWykres(bool First);
    // Captions in the current language.
    void FormActivate();

    // The commands of the menus and buttons.
    void SaveAsText();   // "Zapisz jako &tekst"
    void SavePicture();  // "Zapisz &grafikę"
    void PrintPicture(); // "&Drukuj grafikę"
    void PrintSetup();   // "&Ustaw drukarkę"
    void CopyPicture();  // "&Kopiuj"
    void ChooseFont(ChartFont font);
    void SetChartType(uint8_t type);
    void SpeedButton4Click(); // "L": the legend
    void BitBtn2Click();      // the initial chart
    void BitBtn3Click();      // "Przytnij"
    void Silywpasmie1Click(); // "Siły w pasmie"
    void BitBtn5Click();      // the strip-forces panel closed
    void Edit2DblClick();     // a value typed into the left marker's field
    void Edit3DblClick();

    // The paint area as it shows now, markers included.
    QImage Picture() const;
    const MarkerPlaces& Markers() const { return markers_; }

    // Controls.
    ChartArea* PaintBox1;
    MarkerPanel* LeftMarker;  // SpeedButton9, Edit2
    MarkerPanel* RightMarker; // SpeedButton10, Edit3
    LegendPanel* Legend;
    StripPanel* Strip;
    TText2Unit* ReadOut;
    QAction* Zapiszjakotekst1;
    QAction* Zapiszgrafik1;
    QAction* Drukujobraz1;
    QAction* Ustawdrukark1;
    QAction* Zakocz1;
    QAction* Copy1;
    QAction* Liniowy1;
    QAction* Supkowy1;
    QAction* Osi1;
    QAction* Wartosci1;
    QAction* Tytulosi1;
    QAction* Glownytytul1;
    QAction* Silywpasmie1;
    QToolButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton5;
    QToolButton* BitBtn2;
    QToolButton* BitBtn3;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void FormClose();
    // Beside the drawn structure, never over it where the screen has room,
    // made smaller where the room asks for it; with the frame the window has.
    void PlaceBesideStructure();
    ChartStyle Style() const;
    // What the chart shows, for its unit.
    ChartQuantity ShownQuantity() const;
    void PlaceMarker(bool right, int left);
    void TypedValue(bool right);
    void ShowValueTip(QPoint at);
    void AreaResized();
    QToolButton* Button(const char* name, bool checkable);

    ModelStore& store_;
    ResultViewState& state_;
    MarkerPlaces markers_;
    std::unique_ptr<QPrinter> printer_;
    QMenu* menus_[6] = {};
    bool preparing_ = false;
};

} // namespace kelta
