#pragma once
// TObwiednia, the scheme chooser ("Wybór schematów"): one row per result
// scheme, ticked to show several schemes at once (multi-graph mode). Its
// "&OK" runs the action its tag names: 0 the element component drawn for
// the ticked schemes, 10 the model view repainted (node results), 20 the
// section chart of the ticked schemes.

#include <QDialog>
#include <functional>
#include <vector>

#include "results/result_windows.h"

class QListWidget;
class QPushButton;

namespace kelta {

class ModelStore;
struct ResultViewState;

struct SchemeChooserHooks {
    std::function<std::vector<QString>()> SchemeNames; // the open results file's, scheme s at [s - 1]
    std::function<void()> DrawElementComponent;        // tag 0: SilyWewRysuj
    std::function<void()> Repaint;                     // tag 10
    // Tag 20: the section chart of the ticked schemes (at most 16, in order).
    std::function<void(const std::vector<int>& schemes)> SectionChart;
    std::function<void()> ZoomMode;
    // "W&yłącz tryb": multi-graph mode off (both palettes' "Multi" raised,
    // the options' box following), the current scheme drawn again.
    std::function<void()> TurnOffMultiGraph;
    std::function<void(const QString& text)> Information;
};

class TObwiednia : public QDialog, public SchemeChooserWindow {
    Q_OBJECT
  public:
    TObwiednia(ModelStore& store, ResultViewState& state, QWidget* parent = nullptr);

    SchemeChooserHooks Hooks;

    // SchemeChooserWindow: the OK's tag, and showing (the list refilled).
    void SetOkTag(int tag) override { Tag = tag; }
    void Show() override;
    int Tag = 0;

    // Refills the list (every row unticked) from the open file's schemes.
    void FormActivate();
    void BitBtn1Click(); // "&OK"
    void BitBtn2Click(); // "&Anuluj"
    void Button1Click(); // all ticked
    void Button2Click(); // none ticked
    void BitBtn3Click(); // "W&yłącz tryb"
    // Ticks row k (1-based) as a click on it would.
    void TickRow(int k, bool on = true);

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

  protected:
    // Captioned again each time it is shown: the language may have changed
    // since it was last open.
    void showEvent(QShowEvent* event) override;

  private:
    void Recaption();
    // The ticks of the list into the state's chooser list.
    void StoreTicks();
    ModelStore& store_;
    ResultViewState& state_;
};

} // namespace kelta
