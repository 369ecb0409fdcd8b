#pragma once
// The "Widok 3D" switch: turns the solid view on or off from the state of its
// button, refusing while a colour map of a chosen result component is shown,
// and asks the model window for what it needs through hooks.

#include <functional>

namespace kelta {

class ModelStore;

struct SolidSwitchHooks {
    std::function<bool()> ButtonDown;      // "Widok 3D" of the page "Edycja"
    std::function<void(bool)> SetTwinDown; // its twin on the page "Widok" follows it
    // Both buttons set to the flag when a command turns the view on or off
    // without them ("Przerysuj", the mesh generator, the results' maps).
    std::function<void(bool)> SetButtonsDown;
    std::function<bool()> ElementMapDown;  // "Map" of the element-results palette
    std::function<bool()> NodeMapDown;     // "Map" of the node-results palette
    std::function<void()> ShowModel;       // back to the model objects, with its own repaint
    std::function<void()> GenerateMesh;    // the mesh generator as the window runs it
    std::function<void()> Order;           // the painter's order of the elements
    std::function<void()> Repaint;
};

// The switch. With no objects, or while a colour map of a chosen element
// component (with results) or node component is shown, the view stays off
// and nothing else changes. Otherwise the flag follows the button; released
// while the model is shown it returns to the model; pressed, it clears the
// object selection, regenerates a stale mesh of the shown model, shows the
// mesh and orders its elements, then repaints.
void UstawPrzeslanianie(ModelStore& store, const SolidSwitchHooks& hooks);

} // namespace kelta
