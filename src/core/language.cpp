#include "core/language.h"

#include "core/model_store.h"
#include "core/neighbours.h"

namespace kelta {

namespace {

const char* const CategoryTexts[2][SchemeCategoryCount] = {
    {"Inne", "Stałe", "Wiatr", "Śnieg", "Zmienne", "Temp"},
    {"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"},
};

int Lang(uint8_t language) {
    return language == LanguageEnglish ? 1 : 0;
}

} // namespace

QString Tr(const ModelStore& store, const char* polish, const char* english) {
    return Tr(store.Language, polish, english);
}

QString PolishCount(qint64 n, const char* one, const char* few, const char* many) {
    const quint64 m = n < 0 ? 0ULL - quint64(n) : quint64(n);
    const quint64 units = m % 10, tens = m % 100;
    const char* form = m == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(form);
}

QString SchemeCategoryName(uint8_t language, int k) {
    if (k < 0 || k >= SchemeCategoryCount) return {};
    return QString::fromUtf8(CategoryTexts[Lang(language)][k]);
}

std::array<QString, SchemeCategoryCount> SchemeCategoryNames(uint8_t language) {
    std::array<QString, SchemeCategoryCount> names;
    for (int k = 0; k < SchemeCategoryCount; ++k)
        names[size_t(k)] = SchemeCategoryName(language, k);
    return names;
}

int SchemeCategoryOfName(const QString& name) {
    for (const auto& texts : CategoryTexts)
        for (int k = 0; k < SchemeCategoryCount; ++k)
            if (name == QString::fromUtf8(texts[k])) return k;
    return -1;
}

QString SchemeCategoryShown(const QString& cell, uint8_t language) {
    const int k = SchemeCategoryOfName(cell);
    return k >= 0 ? SchemeCategoryName(language, k) : cell;
}

QStringList IntegrationAlgorithmItems(uint8_t language, int analysisKind) {
    const bool english = Lang(language) == 1;
    QStringList items;
    if (english)
        items << QStringLiteral("C. Difference method") << QStringLiteral("Newmark's method");
    else
        items << QStringLiteral("Różnic centralnych") << QStringLiteral("Metoda Newmarka");
    if (analysisKind == 2)
        items << (english ? QStringLiteral("Reduced method") : QStringLiteral("Metoda Redukcyjna"));
    return items;
}

QStringList MassMatrixItems(uint8_t language) {
    return {QStringLiteral("Diag."), Lang(language) == 1 ? QStringLiteral("Full") : QStringLiteral("Pełna")};
}

void SwitchLanguage(ModelStore& store, uint8_t language, LanguageUses nb) {
    store.Language = uint8_t(Lang(language));
    store.Settings.CategoryNames = SchemeCategoryNames(store.Language);
    store.Register.GroupName(0) = QStringLiteral("ALL");

    // The windows that caption themselves when activated, in the order the
    // switch has always called them.
    nb.Get<ResultCharts>().ActivateForm3();         // chart window
    nb.Get<GroupWindowControls>().Form5Activate();  // group list window
    nb.Get<ToolWindowControls>().ActivateWindows(); // points, lines, surfaces, solids, copy/move, group tool
    nb.Get<DimensionControls>().ActivateLabelWindows(); // floating label, value labels, dimensions, snap tray
    nb.Get<ResultPaletteWindows>().ActivateForm14();    // node-results palette
    nb.Get<ResultPaletteWindows>().ActivateForm15();    // element-results palette
    nb.Get<AnimationOptionsWindow>().ActivateForm17();  // animation window
    nb.Get<AnalysisWindows>().AnalysisDialogActivate(); // analysis dialog
    nb.Get<ResultCharts>().ActivateUnitWykres();        // section diagram window
}

} // namespace kelta
