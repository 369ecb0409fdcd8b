#pragma once
// The values of the tool windows' fields as a fresh start shows them: taken
// once the windows are built, and given back when a model closes or another
// replaces it, so that no number typed for one model shows with the next.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace kelta {

class StartValues {
  public:
    // Takes the fields of the window: line edits, spin boxes, lists and
    // check and radio buttons.
    void Keep(QWidget* window);
    // One field of a window that has others of the program's whole life.
    void KeepField(QWidget* field);
    // A read-out label whose text belongs to the model shown.
    void KeepLabel(QWidget* label);
    // Every field kept back at its start value; no handler runs for it.
    void Restore();

  private:
    struct Field {
        QPointer<QWidget> Widget;
        QString Text;
        int Number = 0;
        bool On = false;
        bool Label = false;
    };
    std::vector<Field> fields_;
};

} // namespace kelta
