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

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "entry/solid_entry.h"
#include "view/model_drawing.h"

namespace kelta {

namespace {

QString T(const ModelStore& s, const char* polish, const char* english) {
    return QString::fromUtf8(s.Language == 1 ? english : polish);
}

} // namespace

TForm11::TForm11(ModelStore& store, Neighbours& nb, ToolWindowLinks& links, QWidget* host)
    : ToolWindow(SolidToolWindow, QStringLiteral("B O D I E S"), DodajBB, int(LabelLayer::Solids),
                 SlideGeometry{15, 20, 24, 10, 24, 10, 3, 370, 660}, store, nb, links, host),
      picks_(store.Header.PickFieldIndexSolid) {
    setObjectName(QStringLiteral("Form11"));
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
        SpinEdit[size_t(k)]->setRange(1, 1000000);
        EdgeList[size_t(k)] = new QListWidget(Body);
        EdgeList[size_t(k)]->setFixedHeight(0);
        EdgeList[size_t(k)]->hide();
        const int row = (k % 6) * 3, column = (k / 6) * 2;
        fields->addWidget(FieldLabel[size_t(k)], row, column);
        fields->addWidget(SpinEdit[size_t(k)], row + 1, column);
        fields->addWidget(EdgeList[size_t(k)], row + 2, column);
        // Typing into field k makes the next pick go to field k + 1.
        connect(SpinEdit[size_t(k)], &QSpinBox::valueChanged, this,
                [this, k] { store_.Header.PickFieldIndexSolid = uint8_t(k); });
    }
    BodyLayout->addLayout(fields);
    picks_.Fields.assign(SpinEdit.begin(), SpinEdit.end());
    picks_.Lists.assign(EdgeList.begin(), EdgeList.end());
    Captions[0] = new QLabel(Body);
    Captions[1] = new QLabel(Body);
    BodyLayout->addWidget(Captions[0]);
    BodyLayout->addWidget(ComboBox1);
    BodyLayout->addWidget(Captions[1]);
    auto* typeRow = new QHBoxLayout;
    ComboBox2 = new QComboBox(Body);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    SpeedButton1 = new QToolButton(Body);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (links_.SetMode) links_.SetMode(DodajBB);
        if (links_.TypeWindow) links_.TypeWindow(4);
    });
    typeRow->addWidget(ComboBox2, 1);
    typeRow->addWidget(SpeedButton1);
    BodyLayout->addLayout(typeRow);

    auto* division = new QGroupBox(Body);
    division->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(division);
    SpeedButton4 = new QToolButton(division);
    SpeedButton3 = new QToolButton(division);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    for (QToolButton* b : {SpeedButton4, SpeedButton3})
        b->setCheckable(true);
    SpeedButton4->setChecked(true);
    SpeedButton4->setAutoExclusive(true);
    SpeedButton3->setAutoExclusive(true);
    Edit1 = new QLineEdit(division);
    SpinEdit13 = new QSpinBox(division);
    SpinEdit13->setRange(1, 250);
    SpinEdit13->setValue(4);
    SpinEdit13->setEnabled(false);
    grid->addWidget(SpeedButton4, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(SpeedButton3, 1, 0);
    grid->addWidget(SpinEdit13, 1, 1);
    for (QToolButton* b : {SpeedButton4, SpeedButton3})
        connect(b, &QToolButton::clicked, this, [this] {
            SpinEdit13->setEnabled(SpeedButton3->isChecked());
            Edit1->setEnabled(SpeedButton4->isChecked());
            if (links_.SetMode) links_.SetMode(DodajBB);
        });
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (links_.MaxElementSizeTyped) links_.MaxElementSizeTyped(text);
    });
    BodyLayout->addWidget(division);
    CheckBox1 = new QCheckBox(Body);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    BodyLayout->addWidget(CheckBox1);
    SpeedButton2 = new QToolButton(Body);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    BodyLayout->addWidget(SpeedButton2);
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BodyLayout->addWidget(BitBtn1);
    BodyLayout->addStretch(1);
    FormActivate();
}

QRgb TForm11::Background() const {
    return store_.Appearance.Colours[ColourSlot::Background];
}

bool TForm11::OwnNumberingOff() const {
    return CheckBox1->isChecked();
}

int TForm11::Corners() const {
    return Hexahedron->isChecked() ? 8 : 4;
}

int TForm11::FieldCount() const {
    const bool hexa = Hexahedron->isChecked();
    return OnLines->isChecked() ? (hexa ? 12 : 6) : (hexa ? 8 : 4);
}

void TForm11::SetPickField(int field, int object) {
    picks_.Set(field, object, Background());
}

void TForm11::AppendShiftPick(int field, int object) {
    picks_.Append(field, object, Narrowed());
}

void TForm11::ShowPickLists(bool shown) {
    picks_.ShowLists(shown);
}

void TForm11::ResetPickFields() {
    picks_.Reset(Background());
}

void TForm11::SpeedButton2Click() {
    ResetPickFields();
    if (links_.Repaint) links_.Repaint();
    if (links_.SetMode) links_.SetMode(DodajBB);
}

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

void TForm11::RadioGroup2Click() {
    RadioGroup1Click();
    store_.Header.PickFieldIndexSolid = 0;
}

void TForm11::CheckBox1Click() {
    if (links_.Numbering) links_.Numbering(int(LabelLayer::Solids), !CheckBox1->isChecked());
    if (links_.SetMode) links_.SetMode(DodajBB);
    if (links_.Repaint) links_.Repaint();
}

void TForm11::SetMaxElementSizeText(const QString& text) {
    if (Edit1->text() != text) Edit1->setText(text);
}

void TForm11::FillTypes() {
    const QSignalBlocker block(ComboBox2);
    ComboBox2->clear();
    ComboBox2->addItem(T(store_, "BRAK", "EMPTY"));
    for (int row = 1; row <= ElementTypeCount; ++row)
        if (ElementType(row).Family == 4 && ElementType(row).Corners == Corners())
            ComboBox2->addItem(QString::fromLatin1(ElementType(row).Name));
    ComboBox2->setCurrentIndex(0);
}

bool TForm11::ChooseType(int t) {
    if (t == 0) {
        ComboBox2->setCurrentIndex(0);
        return true;
    }
    if (!IsElementType(t) || ElementType(t).Family != 4 || ElementType(t).Corners != Corners()) return false;
    const int k = ComboBox2->findText(QString::fromLatin1(ElementType(t).Name));
    if (k < 0) return false;
    ComboBox2->setCurrentIndex(k);
    return true;
}

void TForm11::Prepare() {
    ComboBox2->setCurrentIndex(0);
    picks_.Place(false);
}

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
    rq.EdgeShape = EdgeShape ? EdgeShape() : LineShape{};
    rq.EditedSolid = Tag > 1 ? Tag - 1 : 0;
    const SolidResult r = AddSolid(store_, nb_, rq);
    if (r.Outcome == SolidOutcome::AskedForType) return;
    if (r.CloseWindow) {
        Zwin();
        return;
    }
    if (ComboBox2->currentIndex() > 0 && !CheckBox1->isChecked() && links_.DrawNumbers)
        links_.DrawNumbers(int(LabelLayer::Solids));
    SelectGroup(r.Group);
    ResetPickFields();
    if (links_.SetMode) links_.SetMode(DodajBB);
}

void TForm11::EditSolid(int k) {
    if (k < 1 || k > store_.Header.N || store_.Obj(k).Kind != KindSolid) return;
    if (Tag == 0) Panel3Click();
    Tag = k + 1;
    const ModelObject& o = store_.Obj(k);
    (o.Len(1) == 8 ? Hexahedron : Tetrahedron)->setChecked(true);
    OnPoints->setChecked(true);
    RadioGroup2Click();
    FillTypes();
    for (int c = 0; c < o.Len(1) && c < 12; ++c)
        SpinEdit[size_t(c)]->setValue(o.Ref(1, c + 1));
    if (o.ElementType) ChooseType(o.ElementType);
}

QString TForm11::NarrowHint() const {
    return T(store_, "Odsuń tackę - pozostajesz nadal w trybie dodawania linii",
             "Move away panel - you don't leave INPUT SURFACE mode");
}

void TForm11::FormActivate() {
    ToolWindow::FormActivate();
    OnPoints->setText(T(store_, "Na punktach", "On points"));
    OnLines->setText(T(store_, "Na liniach", "On lines"));
    Tetrahedron->setText(T(store_, "Czworościan", "4-walls"));
    Hexahedron->setText(T(store_, "Sześcian", "6-walls"));
    auto title = [](QWidget* w, const QString& t, const QString& hint) {
        static_cast<QGroupBox*>(w->parentWidget())->setTitle(t);
        w->parentWidget()->setToolTip(hint);
    };
    title(OnPoints, T(store_, "Rozpięta", "Located"),
          T(store_, "Rozepnij powierzchnię na punktach lub na liniach", "Draw surface on points or lines"));
    title(Tetrahedron, T(store_, "Bryła", "Body"),
          T(store_, "Bryła może byc czworościanem lub sześcianem", "Body can have 4- or 3- walls"));
    title(SpeedButton4, T(store_, "Podział", "Division"),
          T(store_, "Na ile elementów podzielić linię. Od tego zależy dyskretyzacja",
            "How many elements are on line. Discretization depend"));
    SpeedButton4->setText(QStringLiteral("Automat"));
    SpeedButton3->setText(T(store_, "Ręczny", "Manual"));
    Captions[0]->setText(T(store_, "GRUPA", "GROUP"));
    Captions[1]->setText(T(store_, "TYP ELEMENTU", "TYPE OF ELEMENT"));
    // The point captions on every activation.
    OnPoints->setChecked(true);
    RadioGroup1Click();
    FillTypes();
    ComboBox1->setToolTip(T(store_, "Wybierz lub nadaj nazwę grupy dla tej bryły",
                            "Choose or create name of group for this body"));
    ComboBox2->setToolTip(T(store_, "Wybierz typ elementów skończonych dla wprowadzonej bryły",
                            "Choose type of finite elements for this body"));
    SpeedButton1->setToolTip(T(store_, "Uruchom okno wyboru elementu", "Lunch window of element choosing"));
    SpeedButton2->setText(T(store_, "Wyczyść", "Clear"));
    SpeedButton2->setToolTip(T(store_, "Wyczyść wprowadzone dane", "Clear data"));
    CheckBox1->setText(T(store_, "Nie numeruj brył", "Don't bodies numbering"));
    BitBtn1->setText(T(store_, "&Dodaj", "&Add"));
    BitBtn1->setToolTip(T(store_, "Dodaj bryłę", "Add body"));
    Edit1->setText(num::FormatGeneralComma(store_.Settings.MaxElementSize, 7));
    ResetPickFields();
}

} // namespace kelta
