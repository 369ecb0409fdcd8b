#pragma once
// "Wybierz rodzaj analizy": the ribbon group of the chosen analysis kind is
// brought to the page "Model" (the previous kind's goes back to
// "Parametry"), the analysis dialog's integration methods follow the kind,
// and the modal-analysis button shows for linear dynamics only.

#include <QString>
#include <QStringList>
#include <optional>

namespace kelta {

struct AnalysisKindChange {
    QString ParametersPage, ModelPage; // the pages' captions in the language
    QString BackToParameters;          // group caption of the previous kind; empty: none
    QString ToModel;                   // group caption of the new kind; empty: none
    std::optional<QStringList> MethodItems; // the dialog's method list, first item chosen
    std::optional<bool> ModalButtonShown;   // "ANALIZA MODALNA"
    bool PressCentralDifferences = false;   // "RÓŻNIC CENTRALNYCH" down, modal rows hidden
};

// Kinds 0 "Statyka liniowa" .. 5 "Analiza spektralna"; modalPressed is the
// state of "ANALIZA MODALNA".
AnalysisKindChange AnalysisKindPlan(int before, int kind, bool modalPressed, int language);

} // namespace kelta
