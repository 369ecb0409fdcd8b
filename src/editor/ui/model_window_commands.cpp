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
    connect(modelCommands_.Mesh, &QToolButton::clicked, this,
            [this] { SpeedButton6Click(modelCommands_.Mesh->isChecked()); });
    // "Oblicz" acts on the release of any mouse button over it.
    connect(modelCommands_.Compute, &QToolButton::clicked, this, [this] { SpeedButton11MouseUp(); });

    // "Wyniki" on "Model" and the small results buttons of the analysis-kind
    // groups on "Parametry".
    SpeedButton45 = RibbonControl<QToolButton>(Ribbon::SpeedButton45);
    SpeedButton43 = RibbonControl<QToolButton>(Ribbon::SpeedButton43);
    SpeedButton75 = RibbonControl<QToolButton>(Ribbon::SpeedButton75);
    SpeedButton74 = RibbonControl<QToolButton>(Ribbon::SpeedButton74);
    for (QToolButton* b : {SpeedButton45, SpeedButton43, SpeedButton75, SpeedButton74})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton45Click(); });

    modelCommands_.Snapshot = RibbonControl<QToolButton>(Ribbon::SpeedButton44);
    charts_.NoBackground = RibbonControl<QCheckBox>(Ribbon::CheckBox2);
    modelCommands_.SnapshotView = RibbonControl<QToolButton>(Ribbon::SpeedButton36);
    for (QToolButton* b : {modelCommands_.Snapshot, modelCommands_.SnapshotView})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton44Click(); });

    charts_.ViewMode = RibbonControl<QCheckBox>(Ribbon::CheckBox17);
    charts_.ViewCen = RibbonControl<QCheckBox>(Ribbon::CheckBox4);
    for (QCheckBox* box : {charts_.ViewMode, charts_.ViewCen})
        connect(box, &QCheckBox::toggled, this, [this] { Repaint(); });

    charts_.PrincipalStress = RibbonControl<QToolButton>(Ribbon::SpeedButton131);
    charts_.VonMises = RibbonControl<QToolButton>(Ribbon::SpeedButton130);
    connect(charts_.PrincipalStress, &QToolButton::clicked, this, [this] {
        if (PrincipalStressHook) PrincipalStressHook();
    });
    connect(charts_.VonMises, &QToolButton::clicked, this, [this] {
        if (VonMisesHook) VonMisesHook();
    });

    charts_.Coarse = RibbonControl<QToolButton>(Ribbon::SpeedButton110);
    charts_.Surface = RibbonControl<QToolButton>(Ribbon::SpeedButton120);
    charts_.Section = RibbonControl<QToolButton>(Ribbon::SpeedButton118);
    charts_.Repeat = RibbonControl<QToolButton>(Ribbon::SpeedButton113);
    charts_.Straight = new QAction(this);
    charts_.Straight->setObjectName(QStringLiteral("Poprostej1"));
    for (QToolButton* b : {charts_.Coarse, charts_.Surface, charts_.Section, charts_.Repeat})
        b->setEnabled(false);
    charts_.Straight->setEnabled(false);
}

void TForm2::SpeedButton6Click(bool down) {
    modelCommands_.Mesh->setChecked(down);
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
        const QImage shot = SnapshotPicture(screen, CoveredRows(), axes, charts_.NoBackground->isChecked(),
                                            store_.Appearance.Colours[ColourSlot::Background]);
        platform::CopyImageToClipboard(shot);
    }
    if (Panel9 && Panel9->height() == Shrunk) Panel9->resize(Panel9->width(), Unfolded);
    if (SnapshotRepaint) SnapshotRepaint();
}

} // namespace kelta
