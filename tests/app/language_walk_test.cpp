// Every window of the running program, in each language, shows no text of
// the other one: the captions of its buttons, labels, group boxes, tabs,
// menus and the window title, and the calendar's day names.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "mesh/mesh_texts.h"
#include "register/ui/edited_row.h"
#include "register/ui/material_window.h"
#include "register/ui/register_window.h"
#include "register/ui/section_window.h"

using namespace kelta;

namespace {

// A caption as the user reads it: without the accelerator marks.
QString Shown(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// Polish is told by its letters, and by the few words of the program's own
// captions that have none of them.
bool LooksPolish(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    static const QRegularExpression words(
        QStringLiteral("\\b(OBLICZ|Zamknij|Anuluj|Przerwij|Czekaj|Numerowanie|Linii|Multilinii|Powierzchni|"
                       "Parametry|Elementy|Odznacz|Przerysuj|Schemat|Wyniki|Tak|Nie)\\b"));
    return text.contains(letters) || text.contains(words);
}

// English is told by the standard buttons Qt would put there and the words of
// the captions that were left untranslated.
bool LooksEnglish(const QString& text) {
    static const QRegularExpression words(
        QStringLiteral("^(Cancel|Close|Yes|No|Apply|Open|Save|Reset|Discard|Abort|Retry|Ignore)$|"
                       "\\b(Show loads|Show supports|Loads and supports|Numbering|Unselect|Redraw|Monday|"
                       "Tuesday|Sunday)\\b"));
    return text.contains(words);
}

// The texts of the visible controls of a window, each with where it stands.
QStringList VisibleTexts(QWidget* window) {
    QStringList out;
    auto add = [&out](const QObject* o, const QString& text) {
        const QString s = Shown(text);
        if (!s.isEmpty()) out << o->objectName() + QStringLiteral(": ") + s;
    };
    add(window, window->windowTitle());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b, b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l, l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(g, g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) add(t, t->tabText(i));
        if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && e->isReadOnly()) add(e, e->toPlainText());
        if (auto* m = qobject_cast<QMenuBar*>(w))
            for (QAction* a : m->actions())
                add(a, a->text());
    }
    for (QMenu* m : window->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->property("keepsCaption").toBool()) add(a, a->text());
    return out;
}

TEST(LanguageWalk, NoWindowShowsTextOfTheOtherLanguage) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    // The run tray as a Polish mesh run leaves it.
    const MeshTrayText done = DoneTrayText(0);
    windows.Links.Get<ProgressTrayServices>().Open(done.Title, done.RunCaption, done.Text, done.CloseCaption);
    for (const uint8_t language : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(language == 1 ? "English" : "Polish");
        windows.Form1->SwitchLanguage(language);
        // The windows that caption themselves as they open, opened as the
        // program opens them; the others are shown as they stand.
        store.Settings.ModelView = 1;
        windows.Form12->DodajMaterial(windows.Form2.get(), 0);
        const EditedRow row{[](int) { return QString(); }, [](int, const QString&) {}};
        windows.Przekroj->ShowForRow(windows.Form1.get(), QString(), row);
        windows.Beton->ShowForRow(windows.Form1.get(), row);
        windows.Fiszka->Fill({QStringLiteral("1"), QString(), QString(), QString()});
        QStringList wrong;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
            const bool wasVisible = w->isVisible();
            w->show();
            QCoreApplication::processEvents();
            for (const QString& t : VisibleTexts(w))
                if (language == 1 ? LooksPolish(t.section(QStringLiteral(": "), 1))
                                  : LooksEnglish(t.section(QStringLiteral(": "), 1)))
                    wrong << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + t;
            w->setVisible(wasVisible);
        }
        // Closed as their buttons close them: each goes back to its own parent.
        for (QDialog* d :
             {static_cast<QDialog*>(windows.Form12.get()), static_cast<QDialog*>(windows.Przekroj.get()),
              static_cast<QDialog*>(windows.Beton.get())})
            d->done(QDialog::Rejected);
        windows.Fiszka->hide();
        for (QCalendarWidget* c : windows.Form1->findChildren<QCalendarWidget*>())
            EXPECT_EQ(c->locale().language(), language == 1 ? QLocale::English : QLocale::Polish);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
