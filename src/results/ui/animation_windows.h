#pragma once
// The animation's two small windows over the model window: the options
// window TForm17 (repeats, delay, go and back, common scale, "more...") and
// the stop tray TUnitStop ("STOP" and the speed bar).

#include <QFrame>
#include <functional>
#include <vector>

#include "core/ui/gap_caption.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kelta {

class ModelStore;

class TForm17 : public QFrame {
    Q_OBJECT
  public:
    TForm17(ModelStore& store, QWidget* parent);

    // The options dialog's controls follow a changed setting.
    std::function<void()> OptionsChanged;
    // "more...": the options dialog shown on its graphics page, or hidden.
    std::function<void()> ToggleOptionsDialog;

    // Colours and captions in the current language, the controls from the
    // options.
    void FormActivate();
    void Button2Click(); // "OK"
    // The options dialog's common scale and delay changed.
    void SetOptions(bool commonScale, int delay);

    QLabel* Label56; // "Parametry animacji"
    // "Powtórz … razy" and "Opóźnienie … ms": the whole captions, shown as
    // their pieces around SpinEdit2 and SpinEdit3.
    QLabel* Label54;
    QLabel* Label55;
    QLabel* Label57; // "more..."
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit3;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox9;
    QPushButton* Button2;
    QToolButton* SpeedButton48;
    QFrame* Panel1;

  private:
    ModelStore& store_;
    std::vector<QLabel*> letters_;
    std::vector<GapCaption> gapCaptions_;
    bool loading_ = false;
};

class TUnitStop : public QFrame {
    Q_OBJECT
  public:
    explicit TUnitStop(QWidget* parent);

    std::function<void()> Stop;               // "STOP"
    std::function<void(int position)> Speed;  // the bar moved

    QPushButton* SpeedButton47;
    QSlider* TrackBar1;
};

} // namespace kelta
