// The model window's commands on the road to the results: "Gen. MES",
// "Oblicz", "Wyniki" and "Zdjęcie", with the ribbon controls that the results
// picture reads ("Bez tła", "View CEN", "View mode"), the stress commands and
// the section-graph commands, whose own handlers enable them.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "platform/clipboard.h"
#include "view/snapshot_picture.h"

namespace kelta {

namespace {

QToolButton* GroupButton(QGroupBox* group, const char* name, bool checkable) {
    auto* b = new QToolButton(group);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    group->layout()->addWidget(b);
    return b;
}

QGroupBox* Group(QToolBar* page, const char* name) {
    auto* g = new QGroupBox(page);
    g->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(g);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    if (page) page->addWidget(g);
    return g;
}

QCheckBox* GroupCheckBox(QGroupBox* group, const char* name) {
    auto* box = new QCheckBox(group);
    box->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(box);
    return box;
}

} // namespace

void TForm2::BuildRoadCommands() {
    auto page = [this](int k) { return qobject_cast<QToolBar*>(RibbonTabs->widget(k)); };
    QToolBar* model = page(0);
    QToolBar* parameters = page(2);
    QToolBar* view = page(3);
    QToolBar* settings = page(4);

    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(SpeedButton6->isChecked()); });
    // "Oblicz" acts on the release of any mouse button over it.
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11MouseUp(); });

    QGroupBox* results = Group(model, "GroupWyniki");
    SpeedButton45 = GroupButton(results, "SpeedButton45", false);
    connect(SpeedButton45, &QToolButton::clicked, this, [this] { SpeedButton45Click(); });
    // The small results buttons of the analysis-kind groups on "Parametry".
    QGroupBox* kinds = Group(parameters, "GroupWynikiAnaliz");
    for (auto [button, name] : {std::pair{&SpeedButton43, "SpeedButton43"}, std::pair{&SpeedButton75, "SpeedButton75"},
                                std::pair{&SpeedButton74, "SpeedButton74"}}) {
        *button = GroupButton(kinds, name, false);
        (*button)->setText(QStringLiteral("▤"));
        connect(*button, &QToolButton::clicked, this, [this] { SpeedButton45Click(); });
    }

    QGroupBox* picture = Group(model, "GroupZdjecie");
    SpeedButton44 = GroupButton(picture, "SpeedButton44", false);
    CheckBox2 = GroupCheckBox(picture, "CheckBox2");
    QGroupBox* pictureView = Group(view, "GroupZdjecieWidok");
    SpeedButton36 = GroupButton(pictureView, "SpeedButton36", false);
    for (QToolButton* b : {SpeedButton44, SpeedButton36})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton44Click(); });

    // "View mode" beside the loads and supports of "Widok", "View CEN" in
    // the group "Widok" of "Edycja".
    Group(view, "GroupWidokWynikow");
    CheckBox17 = GroupCheckBox(RibbonGroup(3, "GroupObciazeniaPodporyWidok"), "CheckBox17");
    CheckBox4 = GroupCheckBox(RibbonGroup(1, "GroupWidokEdycja"), "CheckBox4");
    for (QCheckBox* box : {CheckBox17, CheckBox4})
        connect(box, &QCheckBox::toggled, this, [this] { Repaint(); });

    QGroupBox* stresses = Group(settings, "GroupObliczNaprezenia");
    SpeedButton131 = GroupButton(stresses, "SpeedButton131", false);
    SpeedButton130 = GroupButton(stresses, "SpeedButton130", false);
    connect(SpeedButton131, &QToolButton::clicked, this, [this] {
        if (PrincipalStressHook) PrincipalStressHook();
    });
    connect(SpeedButton130, &QToolButton::clicked, this, [this] {
        if (VonMisesHook) VonMisesHook();
    });

    QGroupBox* graphs = Group(settings, "GroupWykresy");
    SpeedButton110 = GroupButton(graphs, "SpeedButton110", false);
    SpeedButton120 = GroupButton(graphs, "SpeedButton120", false);
    SpeedButton118 = GroupButton(graphs, "SpeedButton118", false);
    SpeedButton113 = GroupButton(graphs, "SpeedButton113", false);
    Poprostej1 = new QAction(this);
    Poprostej1->setObjectName(QStringLiteral("Poprostej1"));
    for (QToolButton* b : {SpeedButton110, SpeedButton120, SpeedButton118, SpeedButton113})
        b->setEnabled(false);
    Poprostej1->setEnabled(false);
}

void TForm2::SpeedButton6Click(bool down) {
    SpeedButton6->setChecked(down);
    kelta::SpeedButton6Click(store_, form1_.Links(), Gate, MeshHooks);
}

void TForm2::SpeedButton11MouseUp() {
    kelta::SpeedButton11MouseUp(store_, form1_.Links());
}

void TForm2::SpeedButton45Click() {
    ResultsCommandHooks h;
    h.Wait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    h.LoadResults = LoadResultsHook;
    kelta::SpeedButton45Click(store_, form1_.Links(), h);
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
    {
        Flag taking(SnapshotTag);
        if (SnapshotRepaint) SnapshotRepaint();
        const QImage screen = SnapshotScreen ? SnapshotScreen() : QImage();
        const QImage axes = SnapshotAxes ? SnapshotAxes() : QImage();
        const QImage shot = SnapshotPicture(screen, CoveredRows(), axes, CheckBox2->isChecked(),
                                            store_.Appearance.Colours[ColourSlot::Background]);
        platform::CopyImageToClipboard(shot);
    }
    if (SnapshotRepaint) SnapshotRepaint();
}

} // namespace kelta
