// The model window's commands on the road to the results: "Gen. MES",
// "Oblicz", "Wyniki" and "Zdjęcie", with the ribbon controls that the results
// picture reads ("Bez tła", "View CEN", "View mode"), the stress commands and
// the section-graph commands, whose own handlers enable them.

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QThread>
#include <QToolButton>

#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "platform/clipboard.h"
#include "view/snapshot_picture.h"

namespace kelta {

void TForm2::BuildRoadCommands() {
    connect(SpeedButton6, &QToolButton::clicked, this,
            [this] { SpeedButton6Click(SpeedButton6->isChecked()); });
    // "Oblicz" acts on the release of any mouse button over it.
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11MouseUp(); });

    // "Wyniki" on "Model" and the small results buttons of the analysis-kind
    // groups on "Parametry".
    SpeedButton45 = RibbonControl<QToolButton>("SpeedButton45");
    SpeedButton43 = RibbonControl<QToolButton>("SpeedButton43");
    SpeedButton75 = RibbonControl<QToolButton>("SpeedButton75");
    SpeedButton74 = RibbonControl<QToolButton>("SpeedButton74");
    for (QToolButton* b : {SpeedButton45, SpeedButton43, SpeedButton75, SpeedButton74})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton45Click(); });

    SpeedButton44 = RibbonControl<QToolButton>("SpeedButton44");
    CheckBox2 = RibbonControl<QCheckBox>("CheckBox2");
    SpeedButton36 = RibbonControl<QToolButton>("SpeedButton36");
    for (QToolButton* b : {SpeedButton44, SpeedButton36})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton44Click(); });

    CheckBox17 = RibbonControl<QCheckBox>("CheckBox17");
    CheckBox4 = RibbonControl<QCheckBox>("CheckBox4");
    for (QCheckBox* box : {CheckBox17, CheckBox4})
        connect(box, &QCheckBox::toggled, this, [this] { Repaint(); });

    SpeedButton131 = RibbonControl<QToolButton>("SpeedButton131");
    SpeedButton130 = RibbonControl<QToolButton>("SpeedButton130");
    connect(SpeedButton131, &QToolButton::clicked, this, [this] {
        if (PrincipalStressHook) PrincipalStressHook();
    });
    connect(SpeedButton130, &QToolButton::clicked, this, [this] {
        if (VonMisesHook) VonMisesHook();
    });

    SpeedButton110 = RibbonControl<QToolButton>("SpeedButton110");
    SpeedButton120 = RibbonControl<QToolButton>("SpeedButton120");
    SpeedButton118 = RibbonControl<QToolButton>("SpeedButton118");
    SpeedButton113 = RibbonControl<QToolButton>("SpeedButton113");
    Poprostej1 = new QAction(this);
    Poprostej1->setObjectName(QStringLiteral("Poprostej1"));
    for (QToolButton* b : {SpeedButton110, SpeedButton120, SpeedButton118, SpeedButton113})
        b->setEnabled(false);
    Poprostej1->setEnabled(false);
}

void TForm2::SpeedButton6Click(bool down) {
    SpeedButton6->setChecked(down);
    kelta::SpeedButton6Click(store_, nb_, Gate, MeshHooks);
}

void TForm2::SpeedButton11MouseUp() {
    kelta::SpeedButton11MouseUp(store_, nb_);
}

void TForm2::SpeedButton45Click() {
    ResultsCommandHooks h;
    h.Wait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    h.LoadResults = LoadResultsHook;
    kelta::SpeedButton45Click(store_, nb_, h);
}

int TForm2::CoveredRows() const {
    if (!Panel9 || !Panel9->isVisible() || !PaintBox1) return 0;
    const QRect bar(Panel9->mapTo(this, QPoint(0, 0)), Panel9->size());
    const QRect area(PaintBox1->mapTo(this, QPoint(0, 0)), PaintBox1->size());
    const QRect over = bar.intersected(area);
    // Only a toolbar lying over the top of the area hides rows of the picture.
    if (over.isEmpty() || over.top() != area.top()) return 0;
    return over.height();
}

void TForm2::SpeedButton44Click() {
    // The flag is down again on every way out, so later pictures paint
    // their texts on the background colour.
    struct Flag {
        int& tag;
        explicit Flag(int& t) : tag(t) { tag = 1; }
        ~Flag() { tag = 0; }
    };
    // The scheme toolbar over the top of the picture shrinks to 25 rows while
    // the picture is taken, so only those rows are cut off.
    constexpr int Shrunk = 25, Unfolded = 40;
    const bool shrink = Panel9 && Panel9->height() > Shrunk - 1;
    if (shrink) Panel9->resize(Panel9->width(), Shrunk);
    {
        Flag taking(SnapshotTag);
        if (SnapshotRepaint) SnapshotRepaint();
        const QImage screen = SnapshotScreen ? SnapshotScreen() : QImage();
        const QImage axes = SnapshotAxes ? SnapshotAxes() : QImage();
        const QImage shot = SnapshotPicture(screen, CoveredRows(), axes, CheckBox2->isChecked(),
                                            store_.Appearance.Colours[ColourSlot::Background]);
        platform::CopyImageToClipboard(shot);
    }
    if (Panel9 && Panel9->height() == Shrunk) Panel9->resize(Panel9->width(), Unfolded);
    if (SnapshotRepaint) SnapshotRepaint();
}

} // namespace kelta
