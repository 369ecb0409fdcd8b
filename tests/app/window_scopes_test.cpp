// The windows placed over the model window (the tool windows, the group and
// type windows, the snap tray, the value and label windows, the dimensions
// bar, the quick 2D window, the animation window) keep their own captions and
// hints through the model window's caption pass, a model read and language
// switches both ways: each shows exactly what it shows when it captions
// itself alone, away from the model window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "app/wiring_animation.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/command_window.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/floating_label.h"
#include "entry/ui/group_list_window.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"
#include "entry/ui/solid_window.h"
#include "entry/ui/support2d_window.h"
#include "entry/ui/surface_window.h"
#include "entry/ui/type_window.h"
#include "entry/ui/value_window.h"
#include "model_window_fixture.h"
#include "results/ui/animation_windows.h"

using namespace kelta;

namespace {

// Every caption and hint a window shows of its own, one line a control, with
// the control's class, name and place among the window's controls.
QStringList OwnTexts(QWidget* window) {
    QStringList out;
    int place = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!BelongsToWindow(w, window)) continue;
        ++place;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        if (text.isEmpty() && w->toolTip().isEmpty()) continue;
        out << QStringLiteral("%1 %2 #%3: \"%4\" hint \"%5\"")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                   .arg(place)
                   .arg(text, w->toolTip());
    }
    return out;
}

// The windows in one list, the same order for the program's and the lone ones.
std::vector<QWidget*> Windows(EntryWindows& e) {
    const AnnotationWindows& a = *e.Annot;
    return {e.Form4, e.Form5,     e.Form6,   e.Form7,       e.Form8,        e.Form9,     e.Form10,
            e.Form11, e.Tacka1, a.Form16, a.LabelUnit, a.UnitWymiary, a.Support2D};
}

// The windows built alone on a plain host and captioned by themselves.
struct LoneWindows {
    ModelStore store;
    QWidget host;
    EntryWindows entry;
    TForm17 animation;
    explicit LoneWindows(uint8_t language) : entry(store, Neighbours::Defaults(), &host), animation(store, &host) {
        store.Language = language;
        entry.Form5Activate();
        entry.ActivateWindows();
        entry.ActivateLabelWindows();
        animation.FormActivate();
    }
};

struct WindowScopesTest : test::ModelWindowTest {
    // Each window compared with its lone twin in the language.
    void ExpectOwnTexts(uint8_t language) {
        SCOPED_TRACE(language == 1 ? "English" : "Polish");
        LoneWindows lone(language);
        std::vector<QWidget*> ours = Windows(*windows.Entry);
        std::vector<QWidget*> theirs = Windows(lone.entry);
        ours.push_back(windows.Animations->Form17.get());
        theirs.push_back(&lone.animation);
        for (size_t k = 0; k < ours.size(); ++k) {
            SCOPED_TRACE(ours[k]->objectName().toStdString());
            EXPECT_EQ(OwnTexts(ours[k]), OwnTexts(theirs[k]));
        }
    }
};

TEST_F(WindowScopesTest, ModelWindowPassesLeaveEveryOtherWindowItsOwnTexts) {
    OpenModel(); // the model read runs the model window's caption pass
    EntryWindows& e = *windows.Entry;
    // Each tool window opened and closed by its "X" as the user does.
    for (ToolWindow* w : std::initializer_list<ToolWindow*>{e.Form4, e.Form8, e.Form9, e.Form11, e.Form7, e.Form6}) {
        w->Panel3Click();
        ASSERT_TRUE(test::WaitFor([w] { return w->IsOpen() && w->isVisible(); }));
        QTest::mouseClick(w->CloseLabel, Qt::LeftButton);
        ASSERT_TRUE(test::WaitFor([w] { return !w->IsOpen(); }));
    }
    f2.ApplyCaptions();
    ExpectOwnTexts(0);
    f1.SwitchLanguage(1);
    f2.ApplyCaptions();
    ExpectOwnTexts(1);
    f1.SwitchLanguage(0);
    ExpectOwnTexts(0);
}

// A window placed over the model window is a window of its own, so the model
// window's tables cannot reach its controls: a new kind of window joins the
// list below, or marks itself.
TEST_F(WindowScopesTest, EveryWindowOverTheModelWindowIsItsOwnCaptioningScope) {
    OpenModel();
    // The model window's own parts, which its tables caption.
    const QStringList parts = {"kelta::RibbonBar", "kelta::RibbonGroup", "kelta::RotationButton",
                               "kelta::PreviewBox", "kelta::DrawingArea", "kelta::AxisBox"};
    QStringList unmarked;
    for (QWidget* w : f2.findChildren<QWidget*>()) {
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (!cls.startsWith(QStringLiteral("kelta::")) || parts.contains(cls)) continue;
        if (!BelongsToWindow(w, &f2)) continue; // inside a window of its own
        if (!IsOwnWindow(w)) unmarked << cls + QStringLiteral(" ") + w->objectName();
    }
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QLatin1Char('\n')).toStdString();
}

} // namespace
