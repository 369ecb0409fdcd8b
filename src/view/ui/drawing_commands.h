#pragma once
// The model window's commands for the look and the pictures of the view: the
// thirteen colour commands, the label font ("Ustaw font kanwy rysunku"),
// saving the drawing area as a picture ("    Zapisz"), saving the recorded
// animation frames ("Zrzuć serię obrazów"), the printer setup ("Ustaw
// drukarkę") and printing the picture ("Drukuj Obraz"). Dialogs are members
// so that tests can answer them.

#include <QObject>
#include <QPrinter>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/drawing_colours.h"

class QAction;
class QWidget;

namespace kelta {

class ModelStore;

// Paints the picture scaled to the printer's page; false when nothing could
// be printed (an empty picture, or the printer would not start a page).
bool PrintPicture(QPrinter& printer, const QImage& picture);

class DrawingCommands : public QObject {
    Q_OBJECT
  public:
    DrawingCommands(ModelStore& store, QWidget* parent);
    ~DrawingCommands() override;

    // --- what the commands act on (set by the model window) ---------------
    std::function<QImage()> ScreenPicture;             // everything now on the drawing area
    std::function<void()> Repaint;                     // the repaint pipeline
    std::function<void()> ApplyAppearance;             // colours and fonts applied to the windows again
    std::function<void(const QFont&)> LabelFontChosen; // the drawing area and the floating label

    // --- dialogs (tests replace them) --------------------------------------
    std::function<std::optional<QRgb>(QRgb initial)> AskColour;
    std::function<std::optional<QFont>(const QFont& initial)> AskFont;
    std::function<QString()> AskPictureName; // empty when cancelled
    std::function<bool(QPrinter&)> AskPrintSetup;
    std::function<bool(QPrinter&)> AskPrint;
    std::function<void(const QString&)> ShowMessage;
    std::function<void(int ms)> Wait; // pause while the screen redraws

    // --- commands ----------------------------------------------------------
    void UstawKolor(ColourSlot slot);
    void UstawKolorTla() { UstawKolor(ColourSlot::Background); }
    void UstawKolorOsi() { UstawKolor(ColourSlot::Axes); }
    void UstawKolorSiatki() { UstawKolor(ColourSlot::Mesh); }
    void UstawKolorBryly() { UstawKolor(ColourSlot::Solids); }
    void UstawKolorPowierzchni() { UstawKolor(ColourSlot::Surfaces); }
    void UstawKolorLinii() { UstawKolor(ColourSlot::Lines); }
    void UstawKolorPunktu() { UstawKolor(ColourSlot::Points); }
    void Panel8Click() { UstawKolor(ColourSlot::Panel); }
    void UstawKolorWykresu() { UstawKolor(ColourSlot::Chart); }
    void Diagramminus1Click() { UstawKolor(ColourSlot::DiagramMinus); }
    void UstawKolorDiagramu() { UstawKolor(ColourSlot::DiagramPlus); }
    void UstawKolorObciazen() { UstawKolor(ColourSlot::Loads); }
    void UstawKolorWBrzeg() { UstawKolor(ColourSlot::Supports); }
    void Numeracja1Click();
    void ZapiszObraz();
    void Zapiszwszystkieobrazy1Click();
    void PrintSetup1Click();
    void DrukujObraz();

    // The actions of the window's action list (the colour actions in the
    // order of the colour commands; the two without a control are absent).
    std::vector<QAction*> ColourActions;
    QAction* FontKanwy = nullptr;
    QAction* ZrzucObrazy = nullptr;
    QAction* Ustaw_druk = nullptr;
    QAction* Drukuj_obraz = nullptr;
    // The ribbon's picture buttons "    Zapisz" on the pages "Model" and "Widok".
    QAction* SpeedButton42 = nullptr;
    QAction* SpeedButton34 = nullptr;
    void ApplyCaptions();

    QPrinter& Printer() { return *printer_; }

  private:
    void Guarded(const std::function<void()>& f);
    ModelStore& store_;
    QWidget* parent_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace kelta
