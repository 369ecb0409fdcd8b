// The model window's result commands: the object-type choice, the menus of
// node results, the averaging commands of the element palette and the wheel.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include "core/input_wait.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "results/result_commands.h"

namespace kelta {

void TForm2::BuildResultCommands() {
    // "Typ obiektów": 0 all, 1 points, 2 lines, 3 surfaces, 4 solids.
    // Its items are written in the language by the captions.
    for (int item = 0; item < 5; ++item)
        editCommands_.ObjectType->addItem(QString());
    editCommands_.ObjectType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    editCommands_.ObjectType->setCurrentIndex(0);
    connect(editCommands_.ObjectType, &QComboBox::currentIndexChanged, this, [this] { RadioGroup1Click(); });

    for (int family = 1; family <= 3; ++family) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("NodeResults%1").arg(family));
        nodeResultMenus_[size_t(family - 1)] = menu;
        // Each family's button of the group "Wyniki" on the page "Widok"
        // opens its menu.
        const QByteArray button = QStringLiteral("NodeResultsMenu%1").arg(family).toLatin1();
        nodeFamilyButtons_.push_back(RibbonControl<QToolButton>(button.constData()));
        if (QToolButton* b = nodeFamilyButtons_.back()) {
            b->setMenu(menu);
            b->setPopupMode(QToolButton::InstantPopup);
        }
    }
    for (const DisplacementCommand& d : DisplacementCommands) {
        QAction* a = nodeResultMenus_[size_t(d.Family - 1)]->addAction(QString());
        a->setObjectName(QString::fromLatin1(d.Name));
        displacementActions_.push_back(a);
        connect(a, &QAction::triggered, this, [this, family = d.Family, component = d.Component] {
            if (NodeResultCommandHook) NodeResultCommandHook(family, component);
        });
    }

    charts_.ToNodes = new QAction(this);
    charts_.ToNodes->setObjectName(QStringLiteral("Dowezlow1"));
    connect(charts_.ToNodes, &QAction::triggered, this, [this] {
        if (Dowezlow1Hook) Dowezlow1Hook();
    });
    charts_.Average = new QAction(this);
    charts_.Average->setObjectName(QStringLiteral("U1"));
    connect(charts_.Average, &QAction::triggered, this, [this] {
        if (U1Hook) U1Hook();
    });
}

void TForm2::ApplyResultCommandCaptions() {
    const int language = store_.Language;
    editCommands_.ObjectType->setToolTip(language == 0 ? QStringLiteral("Typ obiektów")
                                                       : QStringLiteral("Object type"));
    static const char* const types[2][5] = {{"All", "Punkty", "Linie", "Powierzchnie", "Bryły"},
                                            {"All", "Points", "Lines", "Surfaces", "Bodies"}};
    for (int item = 0; item < 5; ++item)
        editCommands_.ObjectType->setItemText(item, QString::fromUtf8(types[language == 1 ? 1 : 0][item]));
    for (int family = 1; family <= 3; ++family)
        nodeResultMenus_[size_t(family - 1)]->setTitle(NodeFamilyCaption(family, language));
    for (size_t k = 0; k < nodeFamilyButtons_.size(); ++k)
        if (QToolButton* b = nodeFamilyButtons_[k]) b->setText(NodeFamilyCaption(int(k) + 1, language));
    for (size_t k = 0; k < displacementActions_.size(); ++k)
        displacementActions_[k]->setText(
            DisplacementCommandCaption(DisplacementCommands[k].Component, language));
    charts_.ToNodes->setText(language == 0 ? QStringLiteral("Do węzłów") : QStringLiteral("To nodes"));
    charts_.Average->setText(language == 0 ? QStringLiteral("Uśredniaj") : QStringLiteral("Average"));
}

void TForm2::RadioGroup1Click() {
    // Each window takes the item only when it shows another, so the three
    // end equal and each handler runs once.
    nb_.Get<GroupWindowControls>().SetObjectTypeChoice(editCommands_.ObjectType->currentIndex());
    if (!nb_.Get<GroupWindowControls>().GroupWindowSearching()) form1_.UstawTryb(Select);
}

void TForm2::FormMouseWheelUp() {
    FormMouseWheel(true);
}
void TForm2::FormMouseWheelDown() {
    FormMouseWheel(false);
}

void TForm2::FormMouseWheel(bool up) {
    // The lists of the scheme toolbar must not turn with the wheel.
    QComboBox* const boxes[] = {ComboBox1, ComboBox2, ComboBox3};
    bool enabled[3] = {};
    for (int i = 0; i < 3; ++i)
        if (boxes[i]) {
            enabled[i] = boxes[i]->isEnabled();
            boxes[i]->setEnabled(false);
        }
    if (form1_.WheelTarget == 1) {
        // Over the drawing area: the result shown is scaled in its modes,
        // the view zoomed in the modes that zoom.
        const bool scaled = ResultsWheelHook && ResultsWheelHook(up);
        if (!scaled && WheelZooms(store_.MouseMode) && ZoomHook) ZoomHook(up);
    } else if (form1_.WheelTarget == 2) {
        // Over the panels: the load arrows. "Pokaż obciążenia" is pressed
        // without its handler, so its twin stays as it is.
        if (!numbering_.ShowLoads->isChecked()) {
            numbering_.ShowLoads->setChecked(true);
            store_.Counters.LoadFilter = SetofByte{0};
        }
        store_.LoadArrowScale = WheelLoadScale(store_.LoadArrowScale, up);
        Repaint();
    }
    for (int i = 0; i < 3; ++i)
        if (boxes[i]) boxes[i]->setEnabled(enabled[i]);
    // Wheel turns that came while the picture was drawn are dropped.
    MouseKBDClear();
}

} // namespace kelta
