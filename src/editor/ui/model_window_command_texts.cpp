// Hints of the model window's editing commands, shortcuts, openers and
// option buttons (their captions stand in the ribbon's command table).

#include "editor/ui/model_window_texts.h"

namespace kelta {

namespace {

const CaptionText kHints[] = {
    {"Ustawienia", "Opcje", "Option"},
    {"Edit2", "Dokładność iteracji zagadnienia własnego", "Iteration accuracy of the eigenproblem"},
    {"Edit3", "Mnożnik analizy spektralnej", "Multiplier of the spectral analysis"},
    {"Edit4", "Dokładność scalania", "Merge precision"},
    {"Edit5", "Krok całkowania", "Integration step"},
    {"Edit8", "Od chwili", "Start time"},
};

} // namespace

std::span<const CaptionText> CommandHints() {
    return kHints;
}

} // namespace kelta
