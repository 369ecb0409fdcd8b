#pragma once
// The program on a real X server with a window manager: the display that
// scripts/test.sh starts (KELTA_REAL_DISPLAY, the screen in
// KELTA_REAL_SCREEN), a model of a portal frame with load schemes opened as
// a user opens it, and what a user sees checked: every window wholly on the
// screen and clear of the drawing, no two texts over each other, no text
// cut, every text in the chosen language.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "analysis/ui/analysis_dialog.h"
#include "analysis/wyn_builder.h"
#include "app/app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/captions.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "entry/ui/tool_window.h"
#include "results/ui/palette_frame.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta::test {

// Points Qt at the real screen before the application object is made; false
// (the test skips) when no real display was given.
inline bool OnRealScreen() {
    static const bool ready = [] {
        // Either one display a screen (":5,:6", the 1280 × 800 one first,
        // as scripts/test.sh starts them) or one display with both screens.
        const QList<QByteArray> displays = qgetenv("KELTA_REAL_DISPLAY").split(',');
        if (displays.front().isEmpty()) return false;
        const QByteArray screen = qgetenv("KELTA_REAL_SCREEN");
        const int index = screen.toInt();
        if (displays.size() > 1)
            qputenv("DISPLAY", displays.value(index, displays.front()));
        else
            qputenv("DISPLAY", displays.front() + "." + (screen.isEmpty() ? QByteArray("0") : screen));
        qputenv("QT_QPA_PLATFORM", "xcb");
        App();
        return true;
    }();
    return ready;
}

#define KELTA_REAL_SCREEN_OR_SKIP()                                                                          \
    if (!::kelta::test::OnRealScreen())                                                                      \
    GTEST_SKIP() << "no real display: run through scripts/test.sh, or set KELTA_REAL_DISPLAY to an X "       \
                    "display with a window manager"

inline QRect ScreenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The whole screen as a picture, kept in KELTA_REAL_SHOTS when that names a
// folder (to look at by eye).
inline void Shot(const QString& name) {
    const QString folder = qEnvironmentVariable("KELTA_REAL_SHOTS");
    if (folder.isEmpty()) return;
    QCoreApplication::processEvents();
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath(QStringLiteral("%1x%2-%3.png").arg(s.width()).arg(s.height()).arg(name)));
}

// A caption as the user reads it: without the accelerator marks.
inline QString Shown(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// The text a control shows on the screen, and where (global coordinates);
// empty for controls without a text of their own.
struct ShownText {
    const QWidget* widget;
    QString text;
    QRect box; // where the text is drawn
    bool cut;  // the text does not fit the control
};

inline QString NameOf(const QWidget* w) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
}

inline QList<ShownText> TextsOf(const QWidget* window) {
    QList<ShownText> out;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    // The window's own controls: not those of a window inside it (a tool
    // window over the model window), nor those of a window folded to its
    // strip.
    auto own = [window](const QWidget* w) {
        for (const QWidget* p = w; p && p != window; p = p->parentWidget())
            if (IsOwnWindow(p)) return false;
        return window->width() >= 40;
    };
    for (QWidget* w : all) {
        if (!w->isVisible() || w->width() <= 1 || w->height() <= 1 || !own(w)) continue;
        const QFontMetrics fm(w->font());
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        // A box the user types into covers whatever text lies under it (a
        // number box put in a caption's gap that the font made narrower).
        // The edit line inside a spin or combo box is that box's own.
        const QWidget* parent = w->parentWidget();
        if ((qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) &&
            !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent)) {
            out.push_back({w, QStringLiteral("[%1]").arg(NameOf(w)), QRect(at, w->size()), false});
            continue;
        }
        QString text;
        int room = w->width();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText) continue;
            text = l->text();
            room = l->contentsRect().width();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            const QStyle* st = w->style();
            if (qobject_cast<QCheckBox*>(w))
                room = w->width() - st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) -
                       st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            else if (qobject_cast<QRadioButton*>(w))
                room = w->width() - st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) -
                       st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            else if (qobject_cast<QToolButton*>(w))
                room = w->width() - 2;
            else
                room = w->width() - 4;
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            room = w->width() - 8;
        }
        text = Shown(text);
        if (text.isEmpty() || text.contains(QLatin1Char('\n'))) continue;
        // A caption that elides itself gives way by design.
        if (w->property("keltaElides").toBool()) room = std::max(room, fm.horizontalAdvance(text));
        const int need = fm.horizontalAdvance(text);
        const int width = std::min(need, room);
        // The part of the text its parents let show.
        QRect box(at, QSize(std::max(width, 1), std::min(fm.height(), w->height())));
        for (const QWidget* p = w->parentWidget(); p && !box.isEmpty(); p = p->parentWidget()) {
            box &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
            if (p->isWindow()) break;
        }
        if (box.isEmpty()) {
            out.push_back({w, text, {}, true}); // hidden under its parent's edge
            continue;
        }
        out.push_back({w, text, box, need > room + 1 || box.width() + 1 < width});
    }
    // The tabs of a tab bar, each on its own.
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisible() || !own(bar)) continue;
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) continue;
            const QRect r = bar->tabRect(i);
            const QString text = Shown(bar->tabText(i));
            out.push_back(
                {bar, text, QRect(bar->mapToGlobal(r.topLeft()), r.size()),
                 fm.horizontalAdvance(text) > r.width() - 4 ||
                     (bar->elideMode() != Qt::ElideNone && fm.horizontalAdvance(text) > r.width() - 8)});
        }
    }
    return out;
}

// Texts of a window that overlap one another, or are cut; one line each.
inline QStringList OverlapsAndCuts(const QWidget* window) {
    QStringList faults;
    const QList<ShownText> texts = TextsOf(window);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const ShownText& a = texts[i];
        if (a.cut)
            faults << QStringLiteral("%1: %2 \"%3\"")
                          .arg(a.box.isEmpty() ? QStringLiteral("hidden") : QStringLiteral("cut"),
                               NameOf(a.widget), a.text);
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const ShownText& b = texts[j];
            if (a.widget == b.widget || a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                continue;
            const QRect over = a.box.intersected(b.box);
            if (over.width() > 2 && over.height() > 2)
                faults << QStringLiteral("over: %1 \"%2\" and %3 \"%4\"")
                              .arg(NameOf(a.widget), a.text, NameOf(b.widget), b.text);
        }
    }
    return faults;
}

// The lists and tables of a window: every column within the list's view
// (none scrolled out of it at the start), every row reachable (none under
// the list's edge without a scroll bar to bring it up) and every cell's
// text whole in its column. One line each.
inline QStringList CutCells(const QWidget* window) {
    QStringList faults;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || view->window() != window || !view->model()) continue;
        const QAbstractItemModel* m = view->model();
        const QRect port = view->viewport()->rect();
        auto* table = qobject_cast<QTableView*>(view);
        auto* header = table ? table->horizontalHeader() : nullptr;
        if (view->horizontalScrollBar()->value() != 0)
            faults << QStringLiteral("scrolled: %1 opens scrolled sideways").arg(NameOf(view));
        // The part of the list its parents let show, from left to right (a
        // scroll box narrower than the lists in it cuts their columns; one
        // that scrolls them up and down hides rows by design).
        QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
        for (const QWidget* p = view->parentWidget(); p; p = p->parentWidget()) {
            shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
            if (p->isWindow()) break;
        }
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            if (table && table->isRowHidden(r)) continue;
            for (int c = 0; c < m->columnCount(view->rootIndex()); ++c) {
                if (table && table->isColumnHidden(c)) continue;
                const QModelIndex i = m->index(r, c, view->rootIndex());
                const QRect cell = view->visualRect(i);
                if (cell.isEmpty()) continue;
                const QString text = Shown(i.data().toString());
                if (r == 0 && cell.right() > port.right() + 1 && view->horizontalScrollBar()->maximum() == 0)
                    faults << QStringLiteral("out of view: %1 column %2").arg(NameOf(view)).arg(c + 1);
                if (c == 0 && cell.bottom() > port.bottom() + 1 && view->verticalScrollBar()->maximum() == 0)
                    faults << QStringLiteral("out of view: %1 row %2").arg(NameOf(view)).arg(r + 1);
                if (text.isEmpty()) continue;
                QFont f = view->font();
                if (const QVariant v = i.data(Qt::FontRole); v.isValid()) f = v.value<QFont>();
                const QRect global(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
                if (r == 0 && (global.left() < shown.left() || global.right() > shown.right() + 1))
                    faults << QStringLiteral("cut sideways: %1 column %2 \"%3\"")
                                  .arg(NameOf(view))
                                  .arg(c + 1)
                                  .arg(text);
                if (QFontMetrics(f).horizontalAdvance(text) + 6 > cell.width())
                    faults << QStringLiteral("cut: %1 cell %2,%3 \"%4\"")
                                  .arg(NameOf(view))
                                  .arg(r + 1)
                                  .arg(c + 1)
                                  .arg(text);
            }
        }
        if (header && !header->isHidden())
            for (int c = 0; c < m->columnCount(view->rootIndex()); ++c) {
                const QString text = Shown(m->headerData(c, Qt::Horizontal).toString());
                if (text.isEmpty() || table->isColumnHidden(c)) continue;
                if (QFontMetrics(header->font()).horizontalAdvance(text) + 8 > header->sectionSize(c))
                    faults << QStringLiteral("cut: %1 heading \"%2\"").arg(NameOf(view), text);
            }
    }
    return faults;
}

// Polish is told by its letters and by the program's Polish words that have
// none; English by the words a Polish window would never show.
inline bool LooksPolish(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    static const QRegularExpression words(QStringLiteral(
        "\\b(OBLICZ|Oblicz|Obliczenia|Zamknij|Anuluj|Przerwij|Czekaj|Numerowanie|Linii|Punkty|Linie|"
        "Powierzch\\w*|"
        "Bryły|Multilinii|Powierzchni|Parametry|Elementy|Odznacz|Przerysuj|Schemat|Wyniki|Tak|Nie|REJ|GRAW|"
        "Rysowanie|Inne|Stale|Wiatr|Zmienne|Dodaj|Usun|Wykres|Typ|Grupa)\\b|"
        // "z 3" ("of 3"), not the z axis's lone letter.
        "\\bz \\d"));
    return text.contains(letters) || text.contains(words);
}

inline bool LooksEnglish(const QString& text) {
    static const QRegularExpression words(QStringLiteral(
        "^(Cancel|Close|Yes|No|Apply|Open|Save|Reset|Discard|Abort|Retry|Ignore|Settings)$|"
        "\\b(Show loads|Show supports|Loads and supports|Numbering|Unselect|Redraw|Scheme|Results)\\b"));
    return text.contains(words);
}

// Texts the user typed (the scheme's and the groups' names), in whatever
// language they were typed.
inline bool UserText(const QWidget* w) {
    static const QStringList names{QStringLiteral("ComboBox1"), QStringLiteral("ComboBox3"),
                                   QStringLiteral("Label44")};
    return w->window()->objectName() == QLatin1String("Form2") && names.contains(w->objectName());
}

// The visible texts of a window that are not in the language (0 Polish,
// 1 English).
inline QStringList OtherLanguage(const QWidget* window, uint8_t language) {
    QStringList wrong;
    QList<ShownText> texts = TextsOf(window);
    texts.push_back({window, Shown(window->windowTitle()), {}, false});
    for (QComboBox* c : window->findChildren<QComboBox*>())
        if (c->isVisible())
            for (int i = 0; i < c->count(); ++i)
                texts.push_back({c, Shown(c->itemText(i)), {}, false});
    for (const ShownText& t : texts)
        if (!UserText(t.widget) && (language == 1 ? LooksPolish(t.text) : LooksEnglish(t.text)))
            wrong << NameOf(t.widget) + QStringLiteral(": ") + t.text;
    return wrong;
}

// What is wrong with a shown window, one line each: a window of its own
// whose frame is missing (no title bar to move or close it by) or reaches
// past the screen's work area, an overlay inside the model window off the
// screen; texts over each other or cut; texts in the other language.
inline QStringList WindowFaults(const QWidget* w, uint8_t language) {
    QStringList faults;
    const QRect screen = ScreenArea();
    const QRect at = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    const bool managed =
        w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
        !w->windowFlags().testAnyFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    if (managed && at == w->geometry()) faults << QStringLiteral("no frame: no title bar");
    if (!screen.contains(at))
        faults << QStringLiteral("off the screen: %1,%2 %3×%4 on %5,%6 %7×%8")
                      .arg(at.x())
                      .arg(at.y())
                      .arg(at.width())
                      .arg(at.height())
                      .arg(screen.x())
                      .arg(screen.y())
                      .arg(screen.width())
                      .arg(screen.height());
    faults << OverlapsAndCuts(w) << CutCells(w);
    for (const QString& t : OtherLanguage(w, language))
        faults << QStringLiteral("other language: ") + t;
    return faults;
}

// The program's shown windows other than menus and the model window itself.
inline QList<QWidget*> ShownWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip) out << w;
    return out;
}

// Where every shown control of the program's windows stands on the screen,
// and whether each window is exposed and, where the window manager frames
// it, has its frame yet.
inline QList<QRect> Placement(bool& framed) {
    QList<QRect> out;
    framed = true;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        const Qt::WindowType type = top->windowType();
        const bool managed =
            type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
            !top->windowFlags().testAnyFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        if (managed && top->frameGeometry() == top->geometry()) framed = false;
        if (!top->windowHandle() || !top->windowHandle()->isExposed()) framed = false;
        out << top->frameGeometry();
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible()) out << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return out;
}

// Waits until the window manager has framed and placed every shown window
// and the layouts have stopped moving their controls: the same placement
// over a few rounds of events. A window the manager leaves without a frame,
// or one hidden under another, is taken as it stands after a while.
inline void Settled(int ms = 4000) {
    QList<QRect> last;
    int still = 0;
    QElapsedTimer clock;
    clock.start();
    WaitFor(
        [&] {
            bool framed = false;
            const QList<QRect> now = Placement(framed);
            still = now == last && (framed || clock.elapsed() > ms / 4) ? still + 1 : 0;
            last = now;
            return still >= 3;
        },
        ms);
}

// The time a real-screen test gives an event that must come (a list shown
// or closed, a window shown): long, since on a busy machine a click's
// handling under the sanitizers (a scheme switched and the view redrawn)
// takes seconds; a test that passes does not wait it out.
constexpr int EventDeadline = 30000;

// Item `row` of a drop-down list chosen as a user chooses it: dropped down
// by a click on its arrow, the item clicked.
// - A user's press reaches the window manager, which activates the list's
//   window first; the clicks sent here pass it by, so the window is
//   activated here and its activation awaited: an activation that arrived
//   after the list dropped down (another window had the focus) would close
//   the list again.
// - The drop-down is clicked once it is shown and placed where it stays (a
//   click while it is still being placed misses the item), and after a
//   double click's time: the list ignores a release as quick as that after
//   it opened.
inline void ChooseFromList(QComboBox* list, int row) {
    QWidget* window = list->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, EventDeadline));
    Settled();
    QStyleOptionComboBox o;
    o.initFrom(list);
    o.editable = list->isEditable();
    const QRect arrow =
        list->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, list);
    QTest::mouseClick(list, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }, EventDeadline));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), EventDeadline));
    Settled();
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QModelIndex item = view->model()->index(row, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    // On a loaded machine the list can drop a click that arrives while the
    // window manager is still mapping it: a user clicks again.
    if (!WaitFor([&] { return !view->isVisible(); }, EventDeadline / 6) && view->isVisible())
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    ASSERT_TRUE(WaitFor([&] { return !view->isVisible(); }, EventDeadline));
    Settled();
}

// The pointer moved onto a point of a control, as the window system reports
// a move to the window under it. QTest's move of a control warps the X
// pointer on the screen it is on, which leaves a window on the second
// screen without the move.
inline void PointerTo(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    QTest::mouseMove(window->windowHandle(), control->mapTo(window, at));
    QCoreApplication::processEvents();
}

// A drag over the drawing with the left button, as a hand drags: the
// pointer brought onto the start from beside it, pressed, moved in eight
// steps and released at the end (points of the drawing area).
inline void DragOnDrawing(QWidget* area, QPoint from, QPoint to) {
    QWindow* window = area->window()->windowHandle();
    auto inWindow = [&](QPoint at) { return area->mapTo(area->window(), at); };
    PointerTo(area, from + QPoint(-30, -30));
    PointerTo(area, from);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
    for (int k = 1; k <= 8; ++k) {
        QTest::mouseMove(window, inWindow(from + (to - from) * k / 8));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(to));
}

// A result palette slid in as a user slides it: the pointer off it over the
// drawing's foot, then over its tab. False when it did not slide in.
inline bool SlidePaletteIn(ResultPaletteFrame& palette, QWidget* drawing) {
    PointerTo(drawing, QPoint(drawing->width() / 2, drawing->height() - 5));
    PointerTo(palette.Panel3, QPoint(15, 40));
    PointerTo(palette.Panel3, QPoint(14, 60));
    return WaitFor([&] { return palette.Tag == 1; }, EventDeadline);
}

inline QRect DrawingRect(TForm2& f2) {
    QWidget* area = f2.DrawingArea();
    return {area->mapToGlobal(QPoint(0, 0)), area->size()};
}

// A load scheme (3.9) and a force on the points (3.1) in it.
inline void AddScheme(ModelStore& s, const char* name, int number, const char* category,
                      std::initializer_list<int> points, const char* value) {
    RegisterEntry& scheme = s.Register.Entry(++s.Register.Count);
    scheme.Group = 3;
    scheme.Kind = 9;
    scheme.Cells[0] = QString::fromUtf8(name);
    scheme.Cells[1] = QString::number(number);
    scheme.Cells[2] = QString::fromUtf8(category);
    const int force = ++s.Register.Count;
    RegisterEntry& f = s.Register.Entry(force);
    f.Group = 3;
    f.Kind = 1;
    f.Cells[0] = QStringLiteral("P%1").arg(number);
    f.Cells[1] = QString::number(number);
    f.Cells[2] = QString::fromUtf8(value);
    for (int p : points)
        s.Obj(p).Registers.Include(uint8_t(force - 1));
}

// A steel material and a section entry in the register; gives their numbers.
inline std::pair<int, int> AddSteelAndSection(ModelStore& s) {
    const int material = ++s.Register.Count;
    s.Register.Entry(material).Group = 1;
    s.Register.Entry(material).Kind = 1;
    s.Register.Entry(material).Cells = {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012"};
    const int section = ++s.Register.Count;
    s.Register.Entry(section).Group = 2;
    s.Register.Entry(section).Kind = 2;
    s.Register.Entry(section).Cells = {"IPE", "0,01", "0", "0", "0,0001", "0,0001", "0,0001"};
    return {material, section};
}

// A BEAM-3D line from point a to point b with the material and section.
inline void AddBeamLine(ModelStore& s, int a, int b, int material, int section, int divisions) {
    const int n = s.AddObject(KindLine);
    ModelObject& o = s.Obj(n);
    o.Ref(1, 1) = a;
    o.Ref(1, 2) = b;
    o.Len(1) = 2;
    o.Ref(2, 1) = n;
    o.Len(2) = 1;
    o.Groups = SetofByte{0};
    o.Point = (s.Obj(a).Point + s.Obj(b).Point) * 0.5;
    o.ElementType = 2; // BEAM-3D
    o.Registers.Include(uint8_t(material - 1));
    o.Registers.Include(uint8_t(section - 1));
    o.Divisions = divisions;
}

// A support (4.1) on the points: its name, its six directions' "Yes" or
// "No" (X, Y, Z, fiX, fiY, fiZ) and its code.
inline void AddSupport(ModelStore& s, std::initializer_list<const char*> cells,
                       std::initializer_list<int> points) {
    const int support = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(support);
    e.Group = 4;
    e.Kind = 1;
    size_t k = 0;
    for (const char* c : cells)
        e.Cells[k++] = QString::fromLatin1(c);
    for (int p : points)
        s.Obj(p).Registers.Include(uint8_t(support - 1));
}

// The width of the field a drop-down list shows its current item in.
inline int ComboFieldWidth(QComboBox* c) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width();
}

// A portal frame of two bays of beams with a steel and a section entry,
// without loads.
inline void BuildFrame(ModelStore& s) {
    const auto [material, section] = AddSteelAndSection(s);
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{0, 3, 0}, TPoint3D{4, 3, 0}, TPoint3D{4, 0, 0},
                       TPoint3D{8, 3, 0}, TPoint3D{8, 0, 0}}) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = p;
        s.Obj(n).Groups = SetofByte{0};
    }
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}, std::pair{3, 5}, std::pair{5, 6}})
        AddBeamLine(s, a, b, material, section, 4);
}

// The frame with two load schemes (permanent, wind), written as a model
// file in the language.
inline bool WriteSchemeFrame(const QString& path, uint8_t language = 0) {
    ModelStore s;
    s.Language = language;
    BuildFrame(s);
    AddScheme(s, "Ciężar", 1, "Stałe", {2, 3, 5}, "10");
    AddScheme(s, "Wiatr z lewej", 2, "Wiatr", {2}, "2,5");
    s.Header.SchemeCount = 2;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// Answers every question No and every message OK, keeping the texts.
struct RealAnswers : SilentMessagePresenter {
    QStringList texts;
    int32_t answer = mrNo;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons b, int) override {
        texts << text;
        return (b & (mbYes | mbNo)) ? answer : mrOk;
    }
};

struct RealHome {
    RealHome() : before(qgetenv("HOME")) { qputenv("HOME", home.path().toUtf8()); }
    ~RealHome() { qputenv("HOME", before); }
    QTemporaryDir home;
    QByteArray before;
};

// The program with its windows, the main window shown as at start.
struct RealProgram : RealHome {
    ModelStore store;
    ApplicationWindows windows{store, {}};
    RealAnswers answers;
    QTemporaryDir dir;
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    QString model = dir.filePath(QStringLiteral("rama.klt"));

    RealProgram() {
        ToolWindow::SlideMs = 0;
        f1.Timer2->stop();
        windows.Links.Install(answers);
        windows.ModuleFolder = QStringLiteral(KELTA_BINARY_DIR);
        f1.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f1, EventDeadline));
    }
    ~RealProgram() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!qobject_cast<QMenu*>(top)) top->hide();
    }
    // "&Otwórz..." of the main window's menu, the file chosen in its dialog.
    void Open(const QString& path) {
        f1.AskModelFile = [path] { return path; };
        f1.Open1->trigger();
        ASSERT_TRUE(WaitFor([&] { return f2.isVisible() && store.ModelFileName == path; }, EventDeadline));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f2, EventDeadline));
        ASSERT_TRUE(WaitFor([&] { return !windows.View->Area->ScreenImage().isNull(); }, EventDeadline));
        // The window manager maximizes the model window some time later (on
        // a busy machine, seconds later): its frame filling the screen's
        // work area is waited for, then the layouts' settling.
        WaitFor(
            [&] {
                const QRect area = f2.screen()->availableGeometry();
                const QRect frame = f2.frameGeometry();
                return frame.width() >= area.width() - 2 && frame.height() >= area.height() - 2;
            },
            15000);
        Settled();
    }
    // A model written by write (the scheme frame unless another is given)
    // and opened as a user opens it, the language chosen.
    void OpenIn(
        uint8_t language, const std::function<bool(const QString&)>& write = [](const QString& path) {
            return WriteSchemeFrame(path);
        }) {
        ASSERT_TRUE(write(model));
        Open(model);
        Language(language);
    }
    // The language chosen from the main window's menu "&Language".
    void Language(uint8_t language) {
        f1.SwitchLanguage(language);
        // Captions of another length lay the ribbon out anew.
        Settled();
    }
    // Text results (of a small frame unless given) for the open model,
    // loaded as "Grafika" > "Pobierz" loads them.
    void LoadResults(const WynBuilder& b = SmallFrame()) {
        const QFileInfo open(store.ModelFileName);
        const QString results = open.dir().filePath(open.completeBaseName() + QStringLiteral(".WYN"));
        QFile f(results);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.Text());
        f.close();
        windows.LoadResults(store, 1, results);
        ASSERT_EQ(store.ResultsLoaded, 1) << answers.texts.join(QLatin1Char('|')).toStdString();
        Settled();
    }
    // "Gen. MES", linear statics chosen in the analysis dialog and "Oblicz",
    // as a user runs them (the save before the run answered Yes); returns
    // with the run's results loaded.
    void RunLinearStatics() {
        answers.answer = mrYes;
        Click(Ribbon::SpeedButton6);
        f1.Obliczenia->trigger();
        TForm19& d = *windows.Form19;
        ASSERT_TRUE(WaitFor([&] { return d.isVisible(); }, EventDeadline));
        QTest::mouseClick(d.KindButtons[0], Qt::LeftButton);
        QTest::mouseClick(d.BitBtn5, Qt::LeftButton);
        Settled();
        Click(Ribbon::SpeedButton11);
        ASSERT_TRUE(WaitFor([&] { return store.ResultsLoaded == 1 || !answers.texts.isEmpty(); }, 120000));
        ASSERT_EQ(store.ResultsLoaded, 1) << answers.texts.join('|').toStdString();
        Settled();
    }
    void Click(RibbonName name) {
        auto* b = f2.RibbonControl<QToolButton>(name);
        ASSERT_TRUE(b) << name.Text();
        Click(b);
    }
    void Click(QToolButton* b) {
        ASSERT_TRUE(b);
        BringUp(b);
        if (::testing::Test::HasFatalFailure()) return;
        QTest::mouseClick(b, Qt::LeftButton);
        Settled();
    }
    // The ribbon group a control stands in (in its page or in the group's
    // drop-down panel), or none.
    static RibbonGroup* GroupOf(QWidget* control) {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
            if (auto* group = qobject_cast<RibbonGroup*>(w)) return group;
        return nullptr;
    }
    // A ribbon control brought to the user: its page's tab clicked, and its
    // group dropped down from its button where the page has no room for it
    // (its controls then stand in the group's drop-down panel).
    void BringUp(QWidget* control) {
        ShowPageOf(control);
        Settled();
        RibbonGroup* group = GroupOf(control);
        if (!control->isVisible() && group && group->CurrentFit() == RibbonGroup::Dropped &&
            group->DropButton()->isVisible()) {
            QTest::mouseClick(group->DropButton(), Qt::LeftButton);
            Settled();
        }
        ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    }
    // The ribbon page of a control brought up by a click on its tab. The
    // page is found by the control itself or, where its group has no room
    // and is dropped, by the group's button: a dropped group's controls stay
    // hidden until the button drops them down, on whichever page is shown.
    void ShowPageOf(QWidget* control) {
        QTabBar* tabs = f2.findChild<QTabBar*>();
        if (!tabs) return;
        RibbonGroup* group = GroupOf(control);
        const auto shown = [&] {
            return control->isVisible() ||
                   (group && group->CurrentFit() == RibbonGroup::Dropped && group->DropButton()->isVisible());
        };
        if (shown()) return;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QCoreApplication::processEvents();
            if (shown()) return;
        }
    }
};

} // namespace kelta::test
