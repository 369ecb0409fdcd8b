// The model window's texts exist in both languages, and the window shows each
// in the language chosen: every ribbon control, context-menu item and named
// control reads its table's text after a switch either way.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/captions.h"
#include "core/ui/main_window.h"
#include "editor/context_menu.h"
#include "editor/ui/model_window.h"
#include "editor/ui/model_window_texts.h"
#include "editor/ui/ribbon_commands.h"

using namespace kelta;

namespace {

// Texts that read the same in both languages: symbols, names, abbreviations
// and words both languages use.
bool Neutral(const QString& text) {
    // Entries are matched whole and case-sensitively, after the mark and outer spaces are gone, so
    // an entry must be written here without '&'.
    static const QStringList same = {"Model",  "Monitor", "Zoom", "Info",  "Diag", "Von Mises", "Home",  "Fx",
                                     "Fy",     "Fz",      "ALL",  "Free",  "OK",   "Help OnLine", "Import...",
                                     "Import"};
    // "&Import..." becomes "Import..." and is found in the list. The copy leaves the caller's text
    // as it was.
    const QString t = QString(text).remove(QLatin1Char('&')).trimmed();
    if (same.contains(t)) return true;
    // One letter other than capital X, Y or Z is enough to call for a translation: "X+Y" passes,
    // "Xa" does not. A text without letters, even an empty one, passes too.
    for (const QChar c : t)
        if (c.isLetter() && c.unicode() != 'X' && c.unicode() != 'Y' && c.unicode() != 'Z') return false;
    return true; // signs and axis names
}

// One text in both languages, copied out of its table. The field where serves only to name the row
// in a failure.
struct Pair {
    QString where, polish, english;
};

// Flattens tables of different row types into one list, so that a single loop can compare them.
std::vector<Pair> ModelWindowTexts() {
    std::vector<Pair> out;
    auto add = [&out](const char* where, const char* polish, const char* english) {
        // A row with a null pointer for either language adds no pair. The captions are read as
        // UTF-8 because Polish letters lie outside Latin-1.
        if (polish && english) out.push_back({QString::fromLatin1(where), QString::fromUtf8(polish), QString::fromUtf8(english)});
    };
    for (const RibbonPageRow& r : RibbonPages())
        add(r.Name, r.Polish, r.English);
    for (const RibbonGroupRow& r : RibbonGroups())
        add(r.Name, r.Polish, r.English);
    for (const RibbonCommand& r : RibbonCommands())
        add(r.Control.Text(), r.Polish, r.English);
    // The braced list works because the three calls return one type; a table of another row type
    // needs a loop of its own.
    for (auto table : {RibbonSubmenus(), RibbonMenuItems(), RibbonQuickItems()})
        for (const RibbonMenuRow& r : table)
            add(r.Action.Text(), r.Polish, r.English);
    for (const ContextMenuItem& r : ContextMenuItems())
        add(r.Name, r.Polish, r.English);
    for (auto table : {ModelWindowCaptions(), ModelWindowHints(), CommandHints()})
        for (const CaptionText& r : table)
            add(r.Control, r.Polish, r.English);
    return out;
}

} // namespace

TEST(LanguageTables, EveryModelWindowTextHasItsOtherLanguageText) {
    QStringList oneLanguage;
    // Equal texts count as untranslated unless Neutral accepts them: "Zoom" twice passes, "Linie"
    // twice is reported.
    for (const Pair& p : ModelWindowTexts())
        if (p.polish == p.english && !Neutral(p.polish)) oneLanguage << p.where + QStringLiteral(": ") + p.polish;
    EXPECT_TRUE(oneLanguage.isEmpty()) << oneLanguage.join(QLatin1Char('\n')).toStdString();
}

TEST(LanguageTables, ModelWindowShowsEveryTextInTheLanguageChosen) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    // Stopped so that its timeout cannot act on the windows while their texts are read.
    windows.Form1->Timer2->stop();
    TForm2& f2 = *windows.Form2;
    // English goes first, so the Polish pass reads controls that were just switched to English,
    // and one that a switch skips is caught.
    for (const uint8_t language : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(language == 1 ? "English" : "Polish");
        windows.Form1->SwitchLanguage(language);
        QStringList wrong;
        for (const RibbonCommand& c : RibbonCommands()) {
            if (!c.Polish) continue;
            const QString want = QString::fromUtf8(language == 1 ? c.English : c.Polish);
            const QString shown = f2.RibbonCaption(c.Control);
            if (shown != want) wrong << c.Control.Name() + QStringLiteral(": ") + shown;
        }
        for (const ContextMenuItem& item : ContextMenuItems()) {
            // Rows without a Polish text, and names for which the window gives no action, are
            // passed over.
            QAction* a = item.Polish ? f2.ContextAction(QString::fromLatin1(item.Name)) : nullptr;
            if (!a) continue;
            const QString text = a->text();
            // An item has two captions, picked by the last argument. Either is accepted, since the
            // item's state is not set up here.
            if (text != ContextMenuCaption(item, language, false) && text != ContextMenuCaption(item, language, true))
                wrong << QString::fromLatin1(item.Name) + QStringLiteral(": ") + text;
        }
        for (const CaptionText& row : ModelWindowCaptions()) {
            const QString want = QString::fromUtf8(CaptionIn(row, language));
            // Several objects can carry one name, so each match is checked, not just the first.
            for (QObject* o : f2.findChildren<QObject*>(QString::fromLatin1(row.Control))) {
                if (!BelongsToWindow(o, &f2)) continue;
                QString shown;
                // Menus and group boxes keep their caption in title(), the others in text(). An
                // object of another kind has no caption to compare and is skipped.
                if (auto* a = qobject_cast<QAction*>(o)) shown = a->text();
                else if (auto* m = qobject_cast<QMenu*>(o)) shown = m->title();
                else if (auto* b = qobject_cast<QAbstractButton*>(o)) shown = b->text();
                else if (auto* l = qobject_cast<QLabel*>(o)) shown = l->text();
                else if (auto* g = qobject_cast<QGroupBox*>(o)) shown = g->title();
                else continue;
                if (shown != want) wrong << QString::fromLatin1(row.Control) + QStringLiteral(": ") + shown;
            }
        }
        // The mismatches are gathered first, so one run lists all those of a language.
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    }
}
