#pragma once
// TUnitWymiary: the dimensions and labels bar, a child overlay of the model
// window with a caption as its title. From it the user starts dimension
// lines and free texts, shows or hides the three groups of annotations,
// deletes the newest or the labels, and commits an edited label text.
// Closing it deletes every annotation.

#include <QFrame>

#include "entry/ui/annotation_context.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelta {

class TUnitWymiary : public QFrame {
  public:
    TUnitWymiary(AnnotationContext& context, QWidget* host);

    QLabel* Caption = nullptr;            // the title ("Odległość" until a command sets it)
    QToolButton* CloseButton = nullptr;   // the title bar's close: closes at once
    QToolButton* SpeedButton30 = nullptr; // close, after the question
    QToolButton* SpeedButton31 = nullptr; // distance and dimensions
    QToolButton* SpeedButton34 = nullptr; // clear the labels
    QToolButton* SpeedButton35 = nullptr; // redraw
    QToolButton* SpeedButton37 = nullptr; // clear the newest
    QToolButton* SpeedButton38 = nullptr; // add a text
    QToolButton* SpeedButton42 = nullptr; // the label font
    QCheckBox* CheckBox1 = nullptr;       // dimension lines shown
    QCheckBox* CheckBox2 = nullptr;       // labels and texts shown
    QCheckBox* CheckBox3 = nullptr;       // values of internal forces shown
    QLineEdit* Edit1 = nullptr;           // the edited text
    QToolButton* SpeedButton1 = nullptr;  // its commit; Tag the annotation number
    int SpeedButton1Tag = 0;

    void SetCaption(const QString& caption);
    QString CaptionText() const;
    void ShowBar(); // shown at its place, raised
    // Hints by language (also on the language switch).
    void FormActivate();

    void SpeedButton30Click(); // asks, then closes
    void FormClose();
    // Escape: hidden, the mode back, the annotations kept.
    void EscapeClose();
    // Hidden; a started distance pick or free text ended.
    void SpeedButton30Click2();
    void SpeedButton34Click();
    void SpeedButton37Click();
    void Tekst1Click(); // "Dodaj tekst"
    void SpeedButton1Click();
    // "Edytuj wpis" of an annotation: its text in the edit, the commit shown.
    void EditText(int number);
    // The show switch of a group (1 dimension lines, 2 labels, 3 values).
    bool Switch(int which) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AnnotationContext& c_;
};

} // namespace kelta
