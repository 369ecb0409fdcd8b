/*
 * Collects the corner points or edge lines of a solid in up to twelve fields and hands them to
 * AddSolid as one SolidRequest. All twelve fields are built once; the two radio pairs only decide
 * how many show and how they are labelled. Tag carries the purpose of the window: above 1 it
 * stands for an existing solid, numbered Tag - 1, and otherwise the request names no edited solid.
 * The result of AddSolid decides whether the window stays as it is, closes, or goes on through
 * EndAdd.
 */
#include "entry/ui/solid_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <utility>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "entry/solid_entry.h"
#include "view/model_drawing.h"
#include "entry/entry_texts.h"

namespace kelta {

TForm11::TForm11(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host)
    : PickingToolWindow(SolidToolWindow, QStringLiteral("B O D I E S"), DodajBB, int(LabelLayer::Solids),
                        SlideGeometry{15, 20, 24, 10, 24, 10, 3, 370, 660}, store, nb, links, host,
                        store.Header.PickFieldIndexSolid) {
    setObjectName(QStringLiteral("Form11"));
    // Builds one box with two radio buttons and returns them through the reference parameters.
    // idClicked fires for user clicks only, so code that calls setChecked on these buttons must
    // call the handler itself, as FormActivate and Edit do.
    auto radios = [this](const char* name, QRadioButton*& a, QRadioButton*& b, auto clicked) {
        auto* box = new QGroupBox(Body);
        box->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        a = new QRadioButton(box);
        b = new QRadioButton(box);
        row->addWidget(a);
        row->addWidget(b);
        group->addButton(a, 0);
        group->addButton(b, 1);
        connect(group, &QButtonGroup::idClicked, this, clicked);
        BodyLayout->addWidget(box);
    };
    radios("RadioGroup1", OnPoints, OnLines, [this] { RadioGroup1Click(); });
    radios("RadioGroup2", Tetrahedron, Hexahedron, [this] { RadioGroup2Click(); });
    OnPoints->setChecked(true);
    Hexahedron->setChecked(true);

    auto* fields = new QGridLayout;
    for (int k = 0; k < 12; ++k) {
        FieldLabel[size_t(k)] = new QLabel(Body);
        SpinEdit[size_t(k)] = new QSpinBox(Body);
        SpinEdit[size_t(k)]->setObjectName(QStringLiteral("SpinEdit%1").arg(k + 1));
        // Set before the handler below is connected: the new minimum lifts the value from 0 to 1,
        // and that change would otherwise move the pick index while the window is being built.
        SpinEdit[size_t(k)]->setRange(1, 1000000);
        EdgeList[size_t(k)] = new QListWidget(Body);
        EdgeList[size_t(k)]->setFixedHeight(0);
        EdgeList[size_t(k)]->hide();
        // Each field takes three grid rows, for label, number and list, and six fields fill a
        // column. Field k = 7 gets row (7 % 6) * 3 = 3 and column (7 / 6) * 2 = 2, at the top of
        // the second column but one place down.
        const int row = (k % 6) * 3, column = (k / 6) * 2;
        fields->addWidget(FieldLabel[size_t(k)], row, column);
        fields->addWidget(SpinEdit[size_t(k)], row + 1, column);
        fields->addWidget(EdgeList[size_t(k)], row + 2, column);
        // Typing into field k makes the next pick go to field k + 1.
        connect(SpinEdit[size_t(k)], &QSpinBox::valueChanged, this,
                [this, k] { store_.Header.PickFieldIndexSolid = uint8_t(k); });
    }
    BodyLayout->addLayout(fields);
    // Both lists keep the order of the arrays, so an index means the same edge in Fields and in
    // Lists.
    picks_.Fields.assign(SpinEdit.begin(), SpinEdit.end());
    picks_.Lists.assign(EdgeList.begin(), EdgeList.end());
    Captions[0] = new QLabel(Body);
    Captions[1] = new QLabel(Body);
    BodyLayout->addWidget(Captions[0]);
    BodyLayout->addWidget(ComboBox1);
    BodyLayout->addWidget(Captions[1]);
    AddTypeRow(4);

    auto* division = new QGroupBox(Body);
    division->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(division);
    SpeedButton4 = new QToolButton(division);
    SpeedButton3 = new QToolButton(division);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    for (QToolButton* b : {SpeedButton4, SpeedButton3})
        b->setCheckable(true);
    // Auto-exclusive buttons exclude each other among the children of one parent, so both must
    // stay in this box. The automatic one starts checked, and SpinEdit13 is disabled below to
    // match.
    SpeedButton4->setChecked(true);
    SpeedButton4->setAutoExclusive(true);
    SpeedButton3->setAutoExclusive(true);
    MakeElementSizeEdit(division);
    SpinEdit13 = new QSpinBox(division);
    SpinEdit13->setRange(1, 250);
    SpinEdit13->setValue(4);
    SpinEdit13->setEnabled(false);
    grid->addWidget(SpeedButton4, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(SpeedButton3, 1, 0);
    grid->addWidget(SpinEdit13, 1, 1);
    for (QToolButton* b : {SpeedButton4, SpeedButton3})
        connect(b, &QToolButton::clicked, this, [this] { DivisionClick(SpeedButton4->isChecked(), SpinEdit13); });
    BodyLayout->addWidget(division);
    AddNumberingBox();
    SpeedButton2 = new QToolButton(Body);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    BodyLayout->addWidget(SpeedButton2);
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BodyLayout->addWidget(BitBtn1);
    BodyLayout->addStretch(1);
    // Needs every control made above, as it sets their texts. A virtual call from a constructor
    // runs this class's own version, not that of a class derived from it.
    FormActivate();
}

// The count of corners also selects the element types: FillTypes and ChooseType both pass it on,
// so the list and the choice in it stay matched.
int TForm11::Corners() const {
    return Hexahedron->isChecked() ? 8 : 4;
}

// A hexahedron has 8 corners and 12 edges, a tetrahedron 4 and 6. Field k is in use exactly when k
// is below this count.
int TForm11::FieldCount() const {
    const bool hexa = Hexahedron->isChecked();
    return OnLines->isChecked() ? (hexa ? 12 : 6) : (hexa ? 8 : 4);
}

// A group other than 1 or 2 gives 0, the same answer as the first button of a pair.
int TForm11::PickWindowChoice(int group) const {
    if (group == 1) return OnLines->isChecked() ? 1 : 0;
    if (group == 2) return Hexahedron->isChecked() ? 1 : 0;
    return 0;
}

// Works from the state of the buttons alone, so code can call it after setting them. For a
// tetrahedron, going from points to lines raises the visible fields from 4 to 6. Hidden fields
// keep their numbers. It also puts the program into the DodajBB mode.
void TForm11::RadioGroup1Click() {
    const bool lines = OnLines->isChecked();
    for (int k = 0; k < 12; ++k) {
        FieldLabel[size_t(k)]->setText(lines ? (store_.Language == 1 ? QStringLiteral("LINE  %1") : QStringLiteral("LINIA %1")).arg(k + 1)
                                             : (store_.Language == 1 ? QStringLiteral("POINT %1") : QStringLiteral("PUNKT %1")).arg(k + 1));
        FieldLabel[size_t(k)]->setVisible(k < FieldCount());
        SpinEdit[size_t(k)]->setVisible(k < FieldCount());
    }
    if (links_.SetMode) links_.SetMode(DodajBB);
}

// The pick index is reset because it may lie beyond the fields of the new shape: 7 is possible
// with a hexahedron on points, while a tetrahedron on points shows only 4 fields.
void TForm11::RadioGroup2Click() {
    RadioGroup1Click();
    store_.Header.PickFieldIndexSolid = 0;
}

void TForm11::FillTypes() {
    FillTypeList(4, Corners(), Tr(store_, "BRAK", "EMPTY"));
}

bool TForm11::ChooseType(int t) {
    return ChooseTypeOf(4, Corners(), t);
}

void TForm11::Prepare() {
    // A type chosen earlier is dropped here, so Edit has to choose the solid's own type after it
    // has opened the window.
    ComboBox2->setCurrentIndex(0);
    picks_.Place(false);
}

// All twelve fields are copied, hidden ones too; the two flags in the request tell which variant
// they belong to.
void TForm11::BitBtn1Click() {
    SolidRequest rq;
    rq.OnLines = OnLines->isChecked();
    rq.Hexahedron = Hexahedron->isChecked();
    for (int k = 0; k < 12; ++k) {
        rq.Fields[size_t(k)] = SpinEdit[size_t(k)]->value();
        for (int j = 0; j < EdgeList[size_t(k)]->count(); ++j)
            rq.Inner[size_t(k)].push_back(EdgeList[size_t(k)]->item(j)->text().toInt());
    }
    rq.Group = ComboBox1->currentText();
    rq.ElementType = ComboBox2->currentText();
    // With no EdgeShape callback set, the edges get a default LineShape.
    rq.EdgeShape = EdgeShape ? EdgeShape() : LineShape{};
    // Solid 7 opened for editing has Tag 8 and gives 7 here. Tag 1 gives 0, which means that no
    // existing solid is edited.
    rq.EditedSolid = Tag > 1 ? Tag - 1 : 0;
    const SolidResult r = AddSolid(store_, nb_, rq);
    // The window is left untouched in this case, with all entered numbers, so that "Dodaj" can be
    // pressed again once a type is chosen.
    if (r.Outcome == SolidOutcome::AskedForType) return;
    if (r.CloseWindow) {
        Zwin();
        return;
    }
    EndAdd(r.Group, false);
}

// A number outside 1 to N, or an object that is not a solid, is ignored before anything changes.
// The window is opened before Tag is set, so that the number stored here is the one that stays.
// The steps after that build on each other: shape, then type list, then type.
void TForm11::Edit(const ObjectEditFields& f) {
    if (f.Object < 1 || f.Object > store_.Header.N || std::as_const(store_).Obj(f.Object).Kind != KindSolid) return;
    if (Tag == 0) Panel3Click();
    Tag = f.Object + 1;
    // The type list shows the solid's own type, so that "Dodaj" without a
    // new choice keeps it.
    const ModelObject& o = std::as_const(store_).Obj(f.Object);
    (o.Len(1) == 8 ? Hexahedron : Tetrahedron)->setChecked(true);
    OnPoints->setChecked(true);
    // setChecked does not run the click handlers, so the labels and the visible fields are brought
    // up to date here.
    RadioGroup2Click();
    // Must follow the choice of shape, since the list depends on Corners(): 8 for a solid whose
    // Len(1) is 8, else 4. Choosing the type before the refill would pick from the list of the
    // former shape.
    FillTypes();
    ChooseType(o.ElementType);
}

QString TForm11::NarrowHint() const {
    return Tr(store_, "Odsuń tackę - pozostajesz nadal w trybie dodawania linii",
             "Move away panel - you don't leave INPUT SURFACE mode");
}

void TForm11::FormActivate() {
    ToolWindow::FormActivate();
    OnPoints->setText(Tr(store_, "Na punktach", "On points"));
    OnLines->setText(Tr(store_, "Na liniach", "On lines"));
    Tetrahedron->setText(Tr(store_, "Czworościan", "4-walls"));
    Hexahedron->setText(Tr(store_, "Sześcian", "6-walls"));
    // The title goes to the parent of the given control, and the cast is unchecked: the control
    // must be a direct child of a QGroupBox. One button of a pair is enough to reach the box.
    auto title = [](QWidget* w, const QString& t, const QString& hint) {
        static_cast<QGroupBox*>(w->parentWidget())->setTitle(t);
        w->parentWidget()->setToolTip(hint);
    };
    title(OnPoints, Tr(store_, "Rozpięta", "Located"),
          Tr(store_, "Rozepnij powierzchnię na punktach lub na liniach", "Draw surface on points or lines"));
    title(Tetrahedron, Tr(store_, "Bryła", "Body"),
          Tr(store_, "Bryła może byc czworościanem lub sześcianem", "Body can have 4- or 3- walls"));
    title(SpeedButton4, Tr(store_, "Podział", "Division"),
          Tr(store_, "Na ile elementów podzielić linię. Od tego zależy dyskretyzacja",
            "How many elements are on line. Discretization depend"));
    SpeedButton4->setText(QStringLiteral("Automat"));
    SpeedButton3->setText(Tr(store_, "Ręczny", "Manual"));
    Captions[0]->setText(Tr(store_, "GRUPA", "GROUP"));
    Captions[1]->setText(Tr(store_, "TYP ELEMENTU", "TYPE OF ELEMENT"));
    // The point captions on every activation.
    OnPoints->setChecked(true);
    // Called by hand because setChecked does not trigger it. It relabels the fields in the current
    // language and sets the input mode, so each activation does both. The shape chosen before is
    // kept.
    RadioGroup1Click();
    FillTypes();
    ComboBox1->setToolTip(Tr(store_, "Wybierz lub nadaj nazwę grupy dla tej bryły",
                            "Choose or create name of group for this body"));
    ComboBox2->setToolTip(Tr(store_, "Wybierz typ elementów skończonych dla wprowadzonej bryły",
                            "Choose type of finite elements for this body"));
    SpeedButton1->setToolTip(Tr(store_, "Uruchom okno wyboru elementu", "Lunch window of element choosing"));
    SpeedButton2->setText(Tr(store_, "Wyczyść", "Clear"));
    SpeedButton2->setToolTip(Tr(store_, "Wyczyść wprowadzone dane", "Clear data"));
    CheckBox1->setText(Tr(store_, "Nie numeruj brył", "Don't bodies numbering"));
    BitBtn1->setText(Tr(store_, "&Dodaj", "&Add"));
    BitBtn1->setToolTip(Tr(store_, "Dodaj bryłę", "Add body"));
    // The size comes from the model's settings at each activation and replaces what was typed.
    Edit1->setText(num::FormatGeneralComma(store_.Settings.MaxElementSize, 7));
    ResetPickFields();
}

} // namespace kelta
