/*
 * Turns a change of analysis kind into a plan held as plain data, taking both group captions from
 * one table by kind and filling the dialog fields for kinds 2 and 3.
 */
#include "editor/analysis_kind.h"

#include "core/language.h"

namespace kelta {

namespace {

// The parameter group of each kind (linear statics has none).
QString GroupOf(int kind, int language) {
    // Kinds 2 and 3 share a group, so a change from 2 to 3 gives the same caption in
    // BackToParameters and in ToModel.
    switch (kind) {
    case 1:
        return Tr(language, "Statyka nieliniowa", "Nonlinear statics");
    case 2:
    case 3:
        return Tr(language, "Dynamika liniowa", "Linear dynamics");
    case 4:
        return Tr(language, "Zagadnienie własne", "Eigenproblem");
    case 5:
        return Tr(language, "Analiza spektralna", "Spectral analysis");
    default:
        return {};
    }
}

} // namespace

AnalysisKindChange AnalysisKindPlan(int before, int kind, bool modalPressed, int language) {
    AnalysisKindChange c;
    c.ParametersPage = Tr(language, "Parametry", "Parameters");
    c.ModelPage = QStringLiteral("Model");
    c.BackToParameters = GroupOf(before, language);
    c.ToModel = GroupOf(kind, language);
    // Other kinds leave the two optionals unset, which is not the same as a button state of false.
    if (kind == 2) {
        c.MethodItems = IntegrationAlgorithmItems(uint8_t(language), kind);
        c.ModalButtonShown = true;
    } else if (kind == 3) {
        c.MethodItems = IntegrationAlgorithmItems(uint8_t(language), kind);
        c.PressCentralDifferences = modalPressed;
        c.ModalButtonShown = false;
    }
    return c;
}

} // namespace kelta
