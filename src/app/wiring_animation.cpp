/*
 * Carries the displacement animation's run to the windows around it. The palettes' clicks go into
 * Run, and Run calls back through the host methods here to load schemes, find extremes, draw
 * frames and disable the model window. Time passes through the event loop: Schedule starts Timer,
 * whose timeout calls Run.Step, until Cancel or the end of the run. The options are held in
 * store_.Options, with copies in the result view, the options dialog and Form17, so a change made
 * here has to reach each of them.
 */
#include "app/wiring_animation.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include "analysis/binary_results.h"
#include "app/application.h"
#include "app/wiring_charts.h"
#include "core/geometry_division.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "platform/memory_status.h"
#include "results/result_extremes.h"
#include "results/scheme_switch.h"
#include "results/ui/animation_windows.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_frame.h"
#include "results/ui/palette_windows.h"
#include "results/ui/results_display.h"
#include "view/ui/drawing_area.h"
#include "view/ui/view_pane.h"

namespace kelta {

// Run is declared ahead of Timer and the references, so it is built before they are set. Its
// constructor may keep the host it is given, but a host method called from there would use them
// too early.
AnimationWiring::AnimationWiring(ApplicationWindows& w, ModelStore& store, Services links)
    : Run(store, *w.ResultView, *this), w_(w), store_(store), links_(links) {
    Form17 = std::make_unique<TForm17>(store, w.Form2.get());
    UnitStop = std::make_unique<TUnitStop>(w.Form2.get());
    // One Schedule gives one step; the next comes only after another Schedule, so steps cannot
    // pile up behind a slow frame.
    Timer.setSingleShot(true);
    QObject::connect(&Timer, &QTimer::timeout, UnitStop.get(), [this] { Run.Step(); });
    UnitStop->Stop = [this] { Run.Stop(); };
    // The bar sets the delay spin, whose change reaches the options.
    UnitStop->Speed = [this](int position) { Form17->SpinEdit3->setValue(position); };
    // The options dialog's controls follow the window's.
    Form17->OptionsChanged = [this] {
        // The values are read from store_.Options, so these must already hold the change when
        // OptionsChanged is called.
        TPagesDlg& d = *w_.PagesDlg;
        const OptionsSettings& o = store_.Options;
        d.SpinEdit1->setValue(o.AnimationRepeats);
        d.SpinEdit2->setValue(o.AnimationDelayMs);
        d.CheckBox10->setChecked(o.AnimationBackAndForth);
        d.CheckBox9->setChecked(o.CommonScale);
        w_.ResultView->CommonScale = o.CommonScale;
    };
    Form17->ToggleOptionsDialog = [this] {
        if (w_.PagesDlg->isVisible())
            w_.PagesDlg->hide();
        else
            w_.PagesDlg->ShowAtPage(TPagesDlg::GraphicsPage);
    };
    // A model closed or cleared under a run takes the run with it.
    store.ResetHooks.push_back([this](ModelStore&) { Run.Abandon(); });
}

// The run is abandoned here, in the body, while the windows and the overrides it may call back
// still exist. The timer stops first so that no step is left waiting.
AnimationWiring::~AnimationWiring() {
    Timer.stop();
    Run.Abandon();
}

bool AnimationWiring::OptionsVisible() const {
    return Form17->isVisible();
}

void AnimationWiring::HideOptions() {
    Form17->Button2Click();
}

QSize AnimationWiring::OptionsSize() const {
    return Form17->sizeHint();
}

// The left edge is taken as given, but the top is counted from the drawing area. With place.top()
// at 40 and the area 150 pixels down the model window, the options window goes to 190.
void AnimationWiring::ShowOptions(const QRect& place) {
    Form17->FormActivate();
    const int areaTop = w_.View->Area->mapTo(w_.Form2.get(), QPoint(0, 0)).y();
    Form17->move(place.left(), place.top() + areaTop);
    Form17->show();
    Form17->raise();
}

void AnimationWiring::RaisePaletteButtons() {
    store_.Options.Multigraph = false;
    w_.ResultView->MultiDiagram = false;
    {
        // The option and the view's copy are already cleared above, so the box changes without
        // running its handlers.
        const QSignalBlocker quiet(w_.PagesDlg->CheckBox77);
        w_.PagesDlg->CheckBox77->setChecked(false);
    }
    ResultViewState& s = *w_.ResultView;
    s.Palettes.Node.Multi = false;
    s.Palettes.Element.Multi = false;
    TForm14& f14 = *w_.Palettes->Form14;
    TForm15& f15 = *w_.Palettes->Form15;
    f14.Controls.Anim = f14.Controls.AnimS = false;
    f14.Sync();
    f15.Sync();
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(f14.SpeedButton8), static_cast<QAbstractButton*>(f14.SpeedButton4),
          static_cast<QAbstractButton*>(f14.SpeedButton11), static_cast<QAbstractButton*>(f15.SpeedButton8),
          static_cast<QAbstractButton*>(f15.SpeedButton4), static_cast<QAbstractButton*>(f15.SpeedButton11)})
        if (b) SetDown(b, false);
}

// With no results open the count is 0.
int AnimationWiring::SchemeCount() {
    return w_.OpenResults->IsOpen() ? int(w_.OpenResults->Info().Sets) : 0;
}

// The model window's parts, with the palettes among them, are disabled one
// by one so that the tray and the options window over it stay usable; those
// already disabled stay so at the end.
void AnimationWiring::EnableWindows(bool on) {
    QWidget* form2 = w_.Form2.get();
    if (!on) {
        // A second call would find the parts already disabled, collect an empty list and leave
        // nothing to enable at the end.
        if (windowsDisabled_) return;
        windowsDisabled_ = true;
        disabled_.clear();
        for (QObject* o : form2->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            // Child windows of their own are passed over too. A part already disabled is not
            // listed, which is why it stays disabled afterwards.
            if (!c || c == UnitStop.get() || c == Form17.get() || c->isWindow() || !c->isEnabled()) continue;
            c->setEnabled(false);
            disabled_.emplace_back(c);
        }
        return;
    }
    if (!windowsDisabled_) return;
    windowsDisabled_ = false;
    // A part deleted during the run has turned its QPointer null and is skipped.
    for (const QPointer<QWidget>& c : disabled_)
        if (c) c->setEnabled(true);
    disabled_.clear();
}

bool AnimationWiring::Extremes(bool allSchemes, int scheme) {
    return MaxMinSilyWewPrzemRysuj(store_, *w_.ResultView,
                                   w_.OpenResults->IsOpen() ? w_.OpenResults.get() : nullptr,
                                   w_.Display->Buffers.Averages, allSchemes, scheme);
}

// Takes the same path as Extremes with all schemes asked for, and also hands over the table for
// the values of the single schemes.
bool AnimationWiring::ExtremesBySchemes(int scheme, SchemeExtremesTable& perScheme) {
    return MaxMinSilyWewPrzemRysuj(store_, *w_.ResultView,
                                   w_.OpenResults->IsOpen() ? w_.OpenResults.get() : nullptr,
                                   w_.Display->Buffers.Averages, true, scheme, &perScheme);
}

bool AnimationWiring::LoadScheme(int n) {
    if (!w_.OpenResults->IsOpen()) return false;
    // The frame's legend names the scheme the frame shows; the end of the
    // run loads the spin's scheme again.
    w_.ResultView->Scheme = n;
    return ZmianaSchematuSilent(store_, *w_.OpenResults, *w_.ResultView, n, links_);
}

void AnimationWiring::ReloadShownScheme() {
    links_.Get<ResultScene>().ZmianaSchematu();
}

void AnimationWiring::Repaint() {
    SrodkiElementow(store_, links_, store_.Options.ElementDisplacements);
    w_.View->SpeedButton24OK();
}

// The drawing area keeps the image; the caller gets a reference and draws straight into it.
QImage& AnimationWiring::Bitmap() {
    return w_.View->Area->Bitmap().Image();
}

void AnimationWiring::ShowFrame(int, const QImage& frame) {
    w_.View->Area->ShowPicture(frame);
}

void AnimationWiring::PresentBitmap() {
    w_.View->Area->PresentBitmap();
}

void AnimationWiring::ShowTray(bool on) {
    if (!on) {
        UnitStop->hide();
        return;
    }
    // Sized before it is placed, as the left edge is worked out from the tray's width.
    UnitStop->adjustSize();
    // At the right, 10 pixels into the drawing below the scheme toolbar: it
    // leaves the ribbon's commands and the toolbar's list in reach.
    const QRect drawing = w_.Form2->DrawingAreaBelowSchemeBar();
    // The drawing's rectangle is in screen coordinates, hence the mapping. A drawing starting 180
    // pixels down puts the tray at 190, and an invalid rectangle puts it at 100. In a window 1200
    // wide, a tray of 300 starts at 860.
    const int top = drawing.isValid() ? w_.Form2->mapFromGlobal(drawing.topLeft()).y() + 10 : 100;
    UnitStop->move(w_.Form2->width() - UnitStop->width() - 40, top);
    UnitStop->show();
    UnitStop->raise();
    UnitStop->SpeedButton47->setFocus();
}

AnimationSettings AnimationWiring::Settings() {
    const OptionsSettings& o = store_.Options;
    // Filled by position, so the order has to match the fields of AnimationSettings.
    return {o.AnimationRepeats, o.AnimationDelayMs, o.AnimationBackAndForth, o.CommonScale};
}

void AnimationWiring::UntickCommonScale() {
    store_.Options.CommonScale = false;
    w_.ResultView->CommonScale = false;
    {
        const QSignalBlocker quiet(w_.PagesDlg->CheckBox9);
        w_.PagesDlg->CheckBox9->setChecked(false);
    }
    // SetOptions takes both values, so the present delay is passed along unchanged.
    Form17->SetOptions(false, store_.Options.AnimationDelayMs);
}

int64_t AnimationWiring::AvailableMemory() {
    return platform::AvailableMemoryBytes();
}

void AnimationWiring::Message(const QString& text) {
    links_.Get<MessagePresenter>().ShowMessage(MessageKind::Information, QString(), text, mbOK,
                                               store_.Language);
}

void AnimationWiring::SetAnimationOptions(bool commonScale, int delay) {
    Form17->SetOptions(commonScale, delay);
}

void AnimationWiring::ActivateForm17() {
    Form17->FormActivate();
}

// Starting a timer that is still waiting restarts it, so a later call replaces the earlier one.
void AnimationWiring::Schedule(int ms) {
    Timer.start(ms);
}

void AnimationWiring::Cancel() {
    Timer.stop();
}

} // namespace kelta
