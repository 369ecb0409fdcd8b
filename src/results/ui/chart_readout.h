#pragma once
// TText2Unit: the chart value read-out, a small label of two lines ("X= "
// with the abscissa, "Y= " with the value) that the chart window shows next
// to the chart point under the mouse. It takes no mouse input: clicks go to
// the chart beneath it.

#include <QFrame>

class QLabel;

namespace kelta {

class TText2Unit : public QFrame {
    Q_OBJECT
  public:
    explicit TText2Unit(QWidget* parent);
    QLabel* Label26; // the abscissa line
    QLabel* Label27; // the value line
    // Both lines; the width follows the wider one plus 2 pixels.
    void SetLines(const QString& x, const QString& y);
    // The hint in the language.
    void SetLanguage(int language);
};

} // namespace kelta
