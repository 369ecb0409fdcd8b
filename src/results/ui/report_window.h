#pragma once
// TPdf, the design report page of the steel member check ("Projektowanie
// konstrukcji"): the page painted in a scrolling view, its menu "Zakoncz",
// "Edytuj" and "Print"; and TForm13, the small editor of the check's design
// parameters ("Edytor"), whose "Akceptuj" checks the bar again.

#include <QImage>
#include <QWidget>
#include <functional>

#include "core/neighbours.h"
#include "core/view_annotation.h"
#include "results/report_page.h"
#include "results/steel_check.h"

class QAction;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace kelta {

class ModelStore;
class ResultsFile;
class MaterialCatalogue;
class SteelProfileCatalogue;

// What the check needs of the model window.
struct SteelCheckHooks {
    std::function<int()> Scheme;                    // the scheme spin's value
    std::function<int()> Precision;                 // the options' number precision
    std::function<QPoint(int element)> DrawnCentre; // the element's drawn centre in drawing-area pixels
    // The model view composed as "Zdjęcie" composes it, with a blue circle
    // of radius 10 around the element's drawn centre.
    std::function<QImage(int element)> LocationPicture;
    std::function<int()> AnchorItem; // the first item of a two-pick action
    std::function<void()> Repaint;   // the model view
    std::function<void()> ClearPickedItem;
};

class TPdf;

// TForm13: a two-column grid of the design parameters.
class TForm13 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm13(TPdf& page, QWidget* parent);
    QTableWidget* VLE1 = nullptr;
    QPushButton* Button1 = nullptr; // "Akceptuj"
    QPushButton* Button2 = nullptr; // "Cancel"
    void Button1Click();
    void Button2Click();
    // Captions in a language (0 Polish, 1 English).
    void ApplyCaptions(uint8_t language);

  private:
    TPdf& page_;
};

class TPdf : public QWidget {
    Q_OBJECT
  public:
    TPdf(ModelStore& store, ResultsFile& file, const MaterialCatalogue& catalogue,
         Uses<MessagePresenter> links, QWidget* parent = nullptr);
    ~TPdf() override;

    SteelCheckHooks Hooks;
    // The profile catalogue: an unequal angle's principal axes come from it.
    const SteelProfileCatalogue* Profiles = nullptr;
    ReportPage Page;
    int ReportCounter = 0; // PReport1's Tag: the number of the last report written

    // The command of the pop-up (tag: minus the element number).
    void Pret_stalowy(int element);
    // "Edytuj": the editor filled from the page and shown.
    void Edytuj1Click();
    // Fills the editor's rows from the page without showing it.
    void FillEditor();
    // The check with the editor's rows: a refusal shows message 15 and
    // selects the row; otherwise the page shows the verdict and a label is
    // pinned beside the bar (replacing the previous check's label when
    // replace), and the editor closes. True when checked.
    bool Button1_1Click(bool replace);
    // "Print": the page written as the next "Page" + n + ".pdf".
    void Print2Click();
    // "Zakoncz".
    void Plik1Click();

    QMenuBar* MainMenu1 = nullptr;
    QAction* Plik1 = nullptr;
    QAction* Edytuj1 = nullptr;
    QAction* Print2 = nullptr;
    QWidget* PageView = nullptr;
    TForm13* Form13 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

    // The window's and its editor's captions in the current language.
    void ApplyCaptions();

  private:
    void ShowError(const QString& text);
    // The page of the bar checked before, taken off the screen with its
    // verdict, when a check does not run for the bar asked.
    void Withdraw();
    ModelStore& store_;
    ResultsFile& file_;
    const MaterialCatalogue& catalogue_;
    Uses<MessagePresenter> links_;
    int element_ = 0;
    // The label the last check pinned, taken out again by "Akceptuj".
    ViewAnnotation label_;
    bool hasLabel_ = false;
};

} // namespace kelta
