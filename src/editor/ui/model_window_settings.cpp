// The model window's shortcuts to the windows of other parts and its copies
// of their settings: the monitor and options toggles, the numeric edits of
// the ribbon that mirror the options dialog, the analysis dialog and the
// view angles, and the font of a text label of the view.

#include <QAction>
#include <QEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "core/drawing_colours.h"
#include "core/model_store.h"
#include "core/ui/edit_checks.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ribbon_settings.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"

namespace kelta {

namespace {

// Runs an action on a double click of the watched widget.
class DoubleClickWatch : public QObject {
  public:
    DoubleClickWatch(QWidget* watched, std::function<void()> action)
        : QObject(watched), action_(std::move(action)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick && action_) action_();
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> action_;
};

} // namespace

void TForm2::BuildSettingsCommands() {
    // Edit1 .. Edit8 with their first texts; Edit9 .. Edit11 (the view
    // angles on "Edycja") keep the angles they show. Edit12 .. Edit14 on
    // "Widok" are their twins: each takes what is typed into the other.
    for (int number = 1; number <= 14; ++number) {
        QLineEdit* edit = RibbonEdit(number);
        if (!edit) continue;
        if (number <= 8) edit->setText(QString::fromLatin1(RibbonEdits()[size_t(number - 1)].Initial));
        connect(edit, &QLineEdit::textChanged, this, [this, number] { EditChange(number); });
    }
    for (int i = 0; i < 3; ++i)
        RibbonEdit(12 + i)->setText(RibbonEdit(9 + i)->text());
    new DoubleClickWatch(RibbonEdit(1), [this] { Edit1DblClick(); });

    MonitorModel = RibbonControl<QToolButton>(Ribbon::MonitorModel);
    MonitorWidok = RibbonControl<QToolButton>(Ribbon::MonitorWidok);
    for (QToolButton* b : {MonitorModel, MonitorWidok})
        connect(b, &QToolButton::clicked, this, &TForm2::Monitor);
    QuickMonitor = RibbonControl<QAction>(Ribbon::Monitor);
    connect(QuickMonitor, &QAction::triggered, this, &TForm2::Monitor);
    frame_.QuickMainWindow = RibbonControl<QAction>(Ribbon::QuickMainWindow);
    connect(frame_.QuickMainWindow, &QAction::triggered, this, [this] { form1_.BringToFront(); });
    // One action in the application menu and on the quick-access bar.
    frame_.Settings = RibbonControl<QAction>(Ribbon::Ustawienia);
    connect(frame_.Settings, &QAction::triggered, this, &TForm2::UstawieniaExecute);

    AskLabelFont = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
}

QLineEdit* TForm2::RibbonEdit(int number) const {
    if (number < 1 || number > 14) return nullptr;
    return ribbonEdits_[number - 1];
}

void TForm2::Monitor() {
    form1_.Monitor();
}

void TForm2::UstawieniaExecute() {
    if (!PagesDlg) return;
    if (PagesDlg->isVisible())
        PagesDlg->OKBtnClick(); // closes it only when its fields agree
    else
        PagesDlg->show();
}

void TForm2::EditChange(int number) {
    if (number < 1 || number > 14) return;
    // Edit12 .. Edit14 follow the rules of their twins Edit9 .. Edit11.
    const int twin = number > 11 ? number - 3 : number + 3;
    const kelta::RibbonEdit& rule = RibbonEdits()[size_t((number > 11 ? twin : number) - 1)];
    QLineEdit* edit = RibbonEdit(number);
    if (!edit) return;
    {
        // The corrected text is mirrored once, below.
        const QSignalBlocker quiet(edit);
        SprawdzEditFloat(edit, rule.Minimum, rule.Maximum);
    }
    const QString text = edit->text();
    auto copy = [&text](QLineEdit* target) {
        if (target && target->text() != text) target->setText(text);
    };
    switch (rule.Mirror) {
    case EditMirror::MaxElementSize:
        if (PagesDlg) PagesDlg->SetMaxElementSizeText(text);
        break;
    case EditMirror::MergePrecision:
        if (PagesDlg) PagesDlg->SetMergePrecisionText(text);
        break;
    case EditMirror::EigenAccuracy:
        if (Form19) copy(Form19->Edit4);
        break;
    case EditMirror::SpectralMultiplier:
        if (Form19) copy(Form19->Edit3);
        break;
    case EditMirror::IntegrationStep:
        if (Form19) copy(Form19->LabeledEdit1);
        break;
    case EditMirror::MassDamping:
        if (Form19) copy(Form19->Edit5);
        break;
    case EditMirror::StiffnessDamping:
        if (Form19) copy(Form19->Edit6);
        break;
    case EditMirror::StartTime:
        if (Form19) copy(Form19->Edit7);
        break;
    case EditMirror::AngleX:
    case EditMirror::AngleY:
    case EditMirror::AngleZ:
        // The twin on the other page shows the same text, whichever of the
        // two it was typed into; the view turns once the angle is confirmed.
        copy(RibbonEdit(twin));
        break;
    }
}

void TForm2::SetMaxElementSizeEdit(const QString& text) {
    if (QLineEdit* edit = RibbonEdit(1)) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

void TForm2::Edit1DblClick() {
    if (PagesDlg) PagesDlg->Button3Click();
}

void TForm2::EditFont1Click(int target) {
    const int NE = store_.Counters.NE;
    if (target >= 0 || -int64_t(target) <= NE) return; // not a text label
    const int64_t k = -int64_t(target) - NE;
    if (k > int64_t(store_.Annotations.size())) return;
    ViewAnnotation& label = store_.Annotations[size_t(k - 1)]; // the newest is the first
    QFont current;
    current.setBold(label.FontStyle & FontSetting::Bold);
    current.setItalic(label.FontStyle & FontSetting::Italic);
    current.setUnderline(label.FontStyle & FontSetting::Underline);
    current.setStrikeOut(label.FontStyle & FontSetting::StrikeOut);
    if (label.FontHeight != 0) current.setPixelSize(std::abs(label.FontHeight));
    if (const std::optional<QFont> chosen = AskLabelFont ? AskLabelFont(current) : std::nullopt) {
        label.FontStyle =
            uint8_t((chosen->bold() ? FontSetting::Bold : 0) | (chosen->italic() ? FontSetting::Italic : 0) |
                    (chosen->underline() ? FontSetting::Underline : 0) |
                    (chosen->strikeOut() ? FontSetting::StrikeOut : 0));
        // Heights are kept as the platform's character heights: negative
        // pixels. The dialog offers no colour or character set: they stay.
        label.FontHeight = -QFontInfo(*chosen).pixelSize();
        nb_.Get<OverlayLabels>().HideFloatingLabel();
    }
    Repaint();
}

} // namespace kelta
