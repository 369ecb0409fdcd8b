#pragma once
// Two windows of the results view that the palettes and the component
// commands call on but that come with work of their own: the animation
// window with its options (TForm17) and the scheme chooser (TObwiednia).
// These interfaces stand in for them until then: the animations start
// nothing, the options window never shows and the chooser never opens.

#include <QRect>
#include <QSize>

namespace kelta {

class AnimationWindow {
  public:
    virtual ~AnimationWindow() = default;
    virtual void SpeedButton45Click() {} // the simple animation ("Anim")
    virtual void SpeedButton46Click() {} // the animation by schemes ("AnimS")
    // The options window beside a palette's picture button under "more...".
    virtual bool OptionsVisible() const { return false; }
    virtual void HideOptions() {}
    // Its size before it rolls out, and the roll-out to place (in the model
    // window's client coordinates less the drawing area's top, as the
    // palettes give it).
    virtual QSize OptionsSize() const { return {220, 30}; }
    virtual void ShowOptions(const QRect& /*place*/) {}
};

class SchemeChooserWindow {
  public:
    virtual ~SchemeChooserWindow() = default;
    // The tag of its "&OK": 0 draws the element component for the schemes
    // ticked when the choice is made.
    virtual void SetOkTag(int /*tag*/) {}
    virtual void Show() {}
};

} // namespace kelta
