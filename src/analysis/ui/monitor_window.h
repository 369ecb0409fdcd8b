#pragma once
// Tinfo1: the monitor ("KELTA - Monitor"), the program's log window. Mesh
// generation, the input writers, the launch and the computation module's own
// output append whole lines to it, visible or not; the user can edit the
// text, save it as plain text, open another text in it or mail it.

#include <QString>
#include <functional>

#include "core/ui/text_editor_window.h"

class QPushButton;
class QTimer;

namespace kelta {

class RepaintGate;

class Tinfo1 : public TextEditorWindow {
    Q_OBJECT
  public:
    explicit Tinfo1(ModelStore& store, QWidget* parent = nullptr);
    ~Tinfo1() override;

    // Appends one line at the end of the text. Lines are gathered and put
    // into the text in batches, so a module printing quickly never stalls the
    // windows; Flush puts in everything gathered so far.
    void AppendLine(const QString& line);
    void Flush();
    // Lines gathered and not yet in the text.
    bool Pending() const { return taken_ < pending_.size(); }

    void ApplyCaptions() override;
    // Shown: the caret at the end of the log, in view.
    void ShowAtEnd();

    // The Tag of the model window's refresh button "Odśwież": closing the
    // monitor sets it to 0, so the model window repaints again.
    RepaintGate* RefreshGate = nullptr;

    QPushButton* BitBtn1 = nullptr; // "&Zamknij"

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FlushSome();

    QString pending_;
    qsizetype taken_ = 0; // the part of pending_ already in the text
    QTimer* flush_ = nullptr;
};

} // namespace kelta
