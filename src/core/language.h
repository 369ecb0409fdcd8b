#pragma once
// The interface language: Polish (0, at start) or English (1). The switch
// sets the store's flag, the six load-scheme category names and the name of
// group 0, and asks every window that captions itself to do so again. The
// main and model windows re-caption from the tables beside them.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

constexpr uint8_t LanguagePolish = 0;
constexpr uint8_t LanguageEnglish = 1;
constexpr int SchemeCategoryCount = 6;

// A caption or message in the language: the English text for
// LanguageEnglish, the Polish one otherwise (both UTF-8).
inline QString Tr(int language, const char* polish, const char* english) {
    return QString::fromUtf8(language == LanguageEnglish ? english : polish);
}
// The same in the store's current language.
QString Tr(const ModelStore& store, const char* polish, const char* english);

// A count and its noun in the Polish form the count takes: `one` for 1,
// `few` for 2-4, 22-24, 32-34 ... (not 12-14), `many` otherwise ("1 obiekt",
// "3 obiekty", "5 obiektów", "12 obiektów", "22 obiekty"). The forms are
// whole phrases, so that an adjective agrees too. Every Polish message that
// counts something takes its noun from here.
QString PolishCount(qint64 n, const char* one, const char* few, const char* many);

// Load-scheme category k (0 other, 1 permanent, 2 wind, 3 snow, 4 variable,
// 5 temperature) in the language; the names the register's scheme entries
// carry.
QString SchemeCategoryName(uint8_t language, int k);
std::array<QString, SchemeCategoryCount> SchemeCategoryNames(uint8_t language);

// The category a scheme entry's cell names, in either language ("Stałe" and
// "Permanent" are both 1): a model saved in one language keeps its
// categories when it is read in the other. -1 when the cell names none.
int SchemeCategoryOfName(const QString& name);

// A scheme entry's category cell as shown in the language: the category it
// names in the language's word, a cell that names none as it is. The
// register keeps the cell's own word: only a change the user makes rewrites
// it, so reading and saving a model in another language leaves its file as
// it was.
QString SchemeCategoryShown(const QString& cell, uint8_t language);

// The analysis dialog's choice lists in the language. The integration
// methods of an analysis kind (0 linear statics .. 5 spectral analysis):
// central differences and Newmark, and for linear dynamics (2) also the
// reduced (modal) method; the model window's kind list and the dialog's own
// kind buttons show the same items.
QStringList IntegrationAlgorithmItems(uint8_t language, int analysisKind);
QStringList MassMatrixItems(uint8_t language);

using LanguageUses = Uses<ToolWindowControls, GroupWindowControls, DimensionControls, ResultPaletteWindows,
                          ResultCharts, AnimationOptionsWindow, AnalysisWindows>;
// The language switch's work on the model store and the windows other than
// the main and model windows: sets the flag, stores the six category names,
// names group 0 "ALL" again, and calls the activation of the 17 windows that
// re-caption themselves (chart, group list, the six tool windows, floating
// label, both result palettes, value labels, animation, analysis dialog,
// section diagram, dimensions, snap tray).
void SwitchLanguage(ModelStore& store, uint8_t language, LanguageUses nb);

} // namespace kelta
