/*
 * Builds the panel in which a line, arc or multiline is described, and turns its fields into one
 * LineRequest for AddLine. Clicks on the model fill the point fields through picks_, while the
 * type in ComboBox2, the two picture buttons and the material and section lists are kept in step
 * by ComboBox2Change. BitBtn1Click first makes sure a typed line has a material and a section,
 * then sends the request. Edit loads an existing line into the same fields and marks it in Tag,
 * which turns the next add into a change of that line. The material and section lists are rebuilt
 * from the register whenever this code may have changed it.
 */
#include "entry/ui/line_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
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
#include "core/undo_history.h"
#include "core/unit_names.h"
#include "entry/entry_groups.h"
#include "entry/entry_register.h"
#include "entry/entry_texts.h"
#include "entry/line_entry.h"
#include "register/register_ops.h"
#include "view/model_drawing.h"

namespace kelta {

namespace {

// The upper bound is only a wide technical one. The real limit is the number of objects in the
// model, which changes while the window lives, so the constructor's valueChanged handler applies
// it at each change.
QSpinBox* PointField(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, 100000000);
    s->setValue(1);
    return s;
}

} // namespace

// Widgets are made in the order they stand in BodyLayout. FormActivate has to be the last call,
// because it writes captions and tooltips into nearly all of them and would meet null pointers if
// it ran earlier.
TForm8::TForm8(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host)
    : PickingToolWindow(LineToolWindow, QStringLiteral("L I N E S"), DodajLL, int(LabelLayer::Lines),
                        SlideGeometry{20, 10, 16, 10, 16, 10, 3, 290, 600}, store, nb, links, host,
                        store.Header.PickFieldIndexLine) {
    setObjectName(QStringLiteral("Form8"));
    // Labels are stored under their design numbers, so the array has gaps: slots such as 0, 5, 6
    // and 9 stay null. Code that walks the whole array has to test for null first. Label6 is a
    // member of its own and not slot 6.
    auto label = [this](int k) {
        Labels[size_t(k)] = new QLabel(Body);
        Labels[size_t(k)]->setObjectName(QStringLiteral("Label%1").arg(k));
        return Labels[size_t(k)];
    };

    auto* points = new QGridLayout;
    SpinEdit1 = PointField(Body, "SpinEdit1");
    SpinEdit2 = PointField(Body, "SpinEdit2");
    SpinEdit4 = PointField(Body, "SpinEdit4");
    points->addWidget(label(1), 0, 0);
    points->addWidget(SpinEdit1, 0, 1);
    points->addWidget(label(2), 1, 0);
    points->addWidget(SpinEdit2, 1, 1);
    ListBox1 = new QListWidget(Body);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Hidden and with no height, the list of inner points takes no room under the second point as
    // long as the line has only two ends.
    ListBox1->setFixedHeight(0);
    ListBox1->hide();
    points->addWidget(ListBox1, 2, 1);
    points->addWidget(label(4), 3, 0);
    points->addWidget(SpinEdit4, 3, 1);
    Labels[4]->setText(QStringLiteral("C"));
    BodyLayout->addLayout(points);
    // The place in Fields is the pick order, so SpinEdit4 stands third although its name says 4;
    // PickPosition makes the same translation from 4 to 3. Lists runs parallel to Fields, and its
    // second slot matches the 2 that ShiftListField returns. A change in one of these needs the
    // same change in the others.
    picks_.Fields = {SpinEdit1, SpinEdit2, SpinEdit4};
    picks_.Lists = {nullptr, ListBox1, nullptr};
    picks_.Watch(this);
    for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit4}) {
        connect(s, &QSpinBox::valueChanged, this, [this, s](int v) {
            // No point number beyond the objects there are.
            const int most = std::max(1, store_.Header.N);
            // Setting the value emits valueChanged once more, but the second call finds v equal to
            // the limit and stops. With 12 objects a typed 40 becomes 12; in an empty model the
            // limit is 1, so the field keeps its lowest value.
            if (v > most) s->setValue(most);
        });
    }

    auto* kind = new QGroupBox(Body);
    kind->setObjectName(QStringLiteral("RadioGroup1"));
    auto* kindRow = new QHBoxLayout(kind);
    Straight = new QRadioButton(kind);
    ArcButton = new QRadioButton(kind);
    Straight->setObjectName(QStringLiteral("RadioGroup1Straight"));
    ArcButton->setObjectName(QStringLiteral("RadioGroup1Arc"));
    Straight->setChecked(true);
    kindRow->addWidget(Straight);
    kindRow->addWidget(ArcButton);
    auto* kinds = new QButtonGroup(kind);
    kinds->addButton(Straight, 0);
    kinds->addButton(ArcButton, 1);
    // idClicked comes from a user's click only, not from setChecked. Edit therefore has to show or
    // hide the arc centre itself when it switches the buttons.
    connect(kinds, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    BodyLayout->addWidget(kind);

    auto* division = new QGroupBox(Body);
    division->setObjectName(QStringLiteral("RadioGroup2"));
    auto* divisionGrid = new QGridLayout(division);
    Automat = new QRadioButton(QStringLiteral("Automat"), division);
    Manual = new QRadioButton(division);
    Automat->setObjectName(QStringLiteral("RadioGroup2Automat"));
    Manual->setObjectName(QStringLiteral("RadioGroup2Manual"));
    Automat->setChecked(true);
    MakeElementSizeEdit(division);
    Label6 = new QLabel(division);
    Label6->setObjectName(QStringLiteral("Label6"));
    SpinEdit3 = new QSpinBox(division);
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit3->setRange(1, 250);
    SpinEdit3->setValue(4);
    // Disabled to agree with Automat, which is the choice checked at the start; RadioGroup2Click
    // passes the field on to DivisionClick when the choice changes.
    SpinEdit3->setEnabled(false);
    // Each choice on a row of its own, its field below it: the narrow window
    // has no room for a whole caption beside a field.
    divisionGrid->addWidget(Automat, 0, 0, 1, 3);
    divisionGrid->addWidget(Edit1, 1, 1);
    divisionGrid->addWidget(Label6, 1, 2);
    divisionGrid->addWidget(Manual, 2, 0, 1, 3);
    divisionGrid->addWidget(SpinEdit3, 3, 1);
    auto* divisions = new QButtonGroup(division);
    divisions->addButton(Automat, 0);
    divisions->addButton(Manual, 1);
    connect(divisions, &QButtonGroup::idClicked, this, [this] { RadioGroup2Click(); });
    BodyLayout->addWidget(division);

    BodyLayout->addWidget(label(3));
    BodyLayout->addWidget(ComboBox1);

    BodyLayout->addWidget(label(7));
    AddTypeRow(2);
    // activated reports only a choice made by the user. Code that sets the index itself must call
    // ComboBox2Change, or set the two picture buttons on its own, to keep them in step with the
    // list.
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    auto tool = [this](const char* name, const QString& text, bool checkable) {
        auto* b = new QToolButton(Body);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setCheckable(checkable);
        return b;
    };
    // These two exclude each other by hand in their click methods and not through a button group,
    // because both may be up at once: that state means no type is chosen.
    SpeedButton5 = tool("SpeedButton5", QStringLiteral("TRUSS"), true);
    SpeedButton6 = tool("SpeedButton6", QStringLiteral("BEAM"), true);
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(SpeedButton5);
    pictureRow->addWidget(SpeedButton6);
    BodyLayout->addLayout(pictureRow);

    BodyLayout->addWidget(label(8));
    auto* materialRow = new QHBoxLayout;
    ComboBox3 = new QComboBox(Body);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("+"), false);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    materialRow->addWidget(ComboBox3, 1);
    materialRow->addWidget(SpeedButton3);
    BodyLayout->addLayout(materialRow);

    BodyLayout->addWidget(label(10));
    auto* sectionRow = new QHBoxLayout;
    ComboBox4 = new QComboBox(Body);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    SpeedButton4 = tool("SpeedButton4", QStringLiteral("+"), false);
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SectionCreation({}); });
    sectionRow->addWidget(ComboBox4, 1);
    sectionRow->addWidget(SpeedButton4);
    BodyLayout->addLayout(sectionRow);

    auto* rotationRow = new QHBoxLayout;
    SpinEdit5 = new QSpinBox(Body);
    SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
    SpinEdit5->setRange(-1000, 1000);
    rotationRow->addWidget(label(11));
    rotationRow->addWidget(SpinEdit5, 1);
    BodyLayout->addLayout(rotationRow);

    AddNumberingBox();
    SpeedButton2 = tool("SpeedButton2", QString(), false);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    BodyLayout->addWidget(SpeedButton2);
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BodyLayout->addWidget(BitBtn1);
    BodyLayout->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(ComboBox4),
                       static_cast<QWidget*>(SpinEdit5)})
        w->installEventFilter(this);
    // Straight is the checked kind at the start, so the centre field and its caption are hidden
    // until RadioGroup1Click or Edit finds an arc.
    SpinEdit4->hide();
    Labels[4]->hide();
    FormActivate();
}

// Kind 21 is opened from the material list, kind 22 from the section list and the rotation, which
// belongs to the section. The event is passed on to the base class in every case, so the widgets
// still get their double click.
bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && links_.OpenRegister) {
        // The lists' double click opens the register at their kind; the
        // window comes back with the lists' choices when it closes.
        if (watched == ComboBox3) links_.OpenRegister(21);
        if (watched == ComboBox4 || watched == SpinEdit5) links_.OpenRegister(22);
    }
    return PickingToolWindow::eventFilter(watched, event);
}

int TForm8::PickWindowChoice(int group) const {
    return group == 1 && ArcButton->isChecked() ? 1 : 0;
}

// All three point fields go back, the arc centre too even when it is hidden. The value 1 passes
// the limit set in the constructor even when the model has no objects.
void TForm8::SpeedButton2Click() {
    for (QSpinBox* f : picks_.Fields)
        f->setValue(1);
    PickingToolWindow::SpeedButton2Click();
}

// Both lists are read from the store anew, so names changed by RenameGeneralEntries show up only
// after this has run.
void TForm8::FillChoices() {
    RefillChoices(ComboBox3, MaterialChoices(store_));
    RefillChoices(ComboBox4, SectionChoices(store_));
}

// Item 1 is the truss and item 2 the beam; with any other item both buttons are up. setChecked
// does not emit clicked, so the button methods are not called back from here.
void TForm8::ComboBox2Change() {
    const int item = ComboBox2->currentIndex();
    SpeedButton5->setChecked(item == 1);
    SpeedButton6->setChecked(item == 2);
    FillChoices();
}

// Goes through the whole register and renames in place, on an exact match of the name only. For a
// truss "2EJ" becomes "2EA", while "4EJ" or a longer name containing "2EJ" stays. Calling it twice
// with the same argument changes nothing more.
void TForm8::RenameGeneralEntries(bool truss) {
    // In the general units of the displacement method the bars' stiffness
    // entries read EA for trusses and EJ for beams.
    for (int n = 1; n <= store_.Register.Count; ++n) {
        QString& name = store_.Register.Entry(n).Cells[0];
        for (const char* digit : {"1", "2", "3"}) {
            const QString ej = QString::fromLatin1(digit) + QStringLiteral("EJ");
            const QString ea = QString::fromLatin1(digit) + QStringLiteral("EA");
            if (truss && name == ej) name = ea;
            if (!truss && name == ea) name = ej;
        }
    }
}

// Pressing the button chooses item 1, releasing it goes back to item 0, no type. In general units
// the steps have an order: the entries are renamed first, ComboBox2Change then rebuilds the lists
// with the new names, and only after that can an item be selected in them.
void TForm8::SpeedButton5Click() {
    const bool down = SpeedButton5->isChecked();
    if (down) SpeedButton6->setChecked(false);
    {
        // The button is already in its new state, so the list follows it silently; the block ends
        // before the rest of the method runs.
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(down ? 1 : 0);
    }
    if (store_.Units.GeneralUnits && down) {
        RenameGeneralEntries(true);
        ComboBox2Change();
        // Takes the first item after the leading one, as index 0 counts as no choice in
        // BitBtn1Click. With a single item the result is 0, and with an empty list it is -1, which
        // Qt reads as no selection.
        ComboBox3->setCurrentIndex(std::min(1, ComboBox3->count() - 1));
        ComboBox4->setCurrentIndex(std::min(1, ComboBox4->count() - 1));
    }
    FormClick();
}

// The counterpart of SpeedButton5Click for item 2: here the register names go from EA to EJ, and
// the same order of renaming, refilling and selecting applies.
void TForm8::SpeedButton6Click() {
    const bool down = SpeedButton6->isChecked();
    if (down) SpeedButton5->setChecked(false);
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(down ? 2 : 0);
    }
    if (store_.Units.GeneralUnits && down) {
        RenameGeneralEntries(false);
        ComboBox2Change();
        ComboBox3->setCurrentIndex(std::min(1, ComboBox3->count() - 1));
        ComboBox4->setCurrentIndex(std::min(1, ComboBox4->count() - 1));
    }
    FormClick();
}

// Hiding the centre does not clear it. BitBtn1Click sends its number for a straight line as well,
// and Shape.Arc tells which kind was meant.
void TForm8::RadioGroup1Click() {
    const bool arc = ArcButton->isChecked();
    SpinEdit4->setVisible(arc);
    Labels[4]->setVisible(arc);
    if (links_.SetMode) links_.SetMode(DodajLL);
}

void TForm8::RadioGroup2Click() {
    DivisionClick(Automat->isChecked(), SpinEdit3);
}

// ComboBox2Change comes first because it fills the lists and sets the buttons from the current
// type; the selections below need filled lists. The type is then worked out from the buttons and
// written back to the list.
void TForm8::Prepare() {
    ComboBox2Change();
    int type = 0;
    if (store_.Units.GeneralUnits) {
        // General units do not go without a type here: with neither button down the beam is taken.
        // The 2 set next is provisional, since a pressed truss button turns it into 1 further
        // down.
        if (!SpeedButton5->isChecked() && !SpeedButton6->isChecked()) SpeedButton6->setChecked(true);
        type = 2;
        ComboBox3->setCurrentIndex(std::min(1, ComboBox3->count() - 1));
        ComboBox4->setCurrentIndex(std::min(1, ComboBox4->count() - 1));
    }
    if (SpeedButton5->isChecked()) type = 1;
    if (SpeedButton6->isChecked()) type = 2;
    const QSignalBlocker block(ComboBox2);
    ComboBox2->setCurrentIndex(type);
}

// Answers true only when a real material is selected at the end, whatever happened in between. Any
// answer but OK, or a catalogue closed without a choice, gives false and makes BitBtn1Click stop
// before anything is added.
bool TForm8::AskForMaterial() {
    const int answer = ShowEntryMessage(store_, nb_, MessageKind::Information, Tr(store_, entry_text::NoMaterial),
                                        mbNo | mbOK);
    if (answer != mrOk) return false;
    SpeedButton3Click();
    return ComboBox3->currentIndex() > 0;
}

// Works like AskForMaterial, with the section list: item 0 or no selection counts as no section.
bool TForm8::AskForSection() {
    const int answer = ShowEntryMessage(store_, nb_, MessageKind::Information, Tr(store_, entry_text::NoSection),
                                        mbNo | mbOK);
    if (answer != mrOk) return false;
    SpeedButton4Click();
    return ComboBox4->currentIndex() > 0;
}

// The new entry is appended before the catalogue opens, because the catalogue is given its number.
// From then on each way out must either settle the entry or cancel it, otherwise a pending one
// would stay in the register. In general units no material is made here.
void TForm8::SpeedButton3Click() {
    if (store_.Units.GeneralUnits) return;
    // A material belongs to a type: without one the type window comes first
    // (message 45 says why), and nothing follows when none is chosen there.
    if (ComboBox2->currentIndex() < 1) {
        MessageOut(store_, nb_, 45);
        // The type is read once more after the window closes, since a successful return alone does
        // not prove that an item above 0 is now selected.
        if (!links_.TypeWindow || !links_.TypeWindow(2) || ComboBox2->currentIndex() < 1) return;
    }
    const int n = AppendPendingEntry(store_, nb_, 1, 1);
    if (n == 0) return;
    if (!links_.MaterialCatalogue || !links_.MaterialCatalogue(n)) {
        CancelNewEntry(store_.Register, n); // no choice: nothing stays
        return;
    }
    // The number returned by settling is used from here on in place of n, so the list selects the
    // entry that settling decided on.
    const int chosen = SettleNewMaterial(store_, nb_, n);
    RefillChoices(ComboBox3, MaterialChoices(store_), store_.Register.Entry(chosen).Cells[0]);
    KopiaDanych(store_, nb_);
}

// SectionEntry finds the register entry by the name shown in the list, and its cell 9 is handed
// over as the starting definition. A result of 0 means no such entry, and the definition is then
// left empty.
void TForm8::SpeedButton4Click() {
    const int named = SectionEntry(store_, ComboBox4->currentText());
    SectionCreation(named ? store_.Register.Entry(named).Cells[9] : QString());
}

// Follows the same steps as the material: append, let the window fill the entry, then settle or
// cancel. A missing SectionWindow link is treated as a cancelled window, so the pending entry is
// removed in that case too.
void TForm8::SectionCreation(const QString& definition) {
    if (store_.Units.GeneralUnits) return;
    const int n = AppendPendingEntry(store_, nb_, 2, 2);
    if (n == 0) return;
    if (!links_.SectionWindow || !links_.SectionWindow(n, definition)) {
        CancelNewEntry(store_.Register, n);
        return;
    }
    const int chosen = SettleNewSection(store_, nb_, n);
    RefillChoices(ComboBox4, SectionChoices(store_), store_.Register.Entry(chosen).Cells[0]);
    KopiaDanych(store_, nb_);
}

// Material and section are demanded only when the chosen name gives a type above 0. Both questions
// come before the request is built, because their answers change the selected items read into it.
// A refusal leaves the window as it was filled.
void TForm8::BitBtn1Click() {
    const int type = ElementTypeByName(ComboBox2->currentText());
    if (type > 0 && ComboBox3->currentIndex() < 1 && !AskForMaterial()) return;
    if (type > 0 && ComboBox4->currentIndex() < 1 && !AskForSection()) return;
    LineRequest rq;
    rq.First = SpinEdit1->value();
    rq.Second = SpinEdit2->value();
    rq.Centre = SpinEdit4->value();
    // The rows keep their list order, so the multiline runs from First through these points to
    // Second. Each row must be a plain number, as toInt gives 0 for other text.
    for (int k = 0; k < ListBox1->count(); ++k)
        rq.Inner.push_back(ListBox1->item(k)->text().toInt());
    rq.Shape.Arc = ArcButton->isChecked();
    rq.Shape.ManualDivision = Manual->isChecked();
    rq.Shape.ManualCount = SpinEdit3->value();
    rq.Group = ComboBox1->currentText();
    rq.ElementType = ComboBox2->currentText();
    rq.Material = ComboBox3->currentText();
    rq.MaterialIndex = ComboBox3->currentIndex();
    rq.Section = ComboBox4->currentText();
    rq.SectionIndex = ComboBox4->currentIndex();
    rq.Rotation = SpinEdit5->value();
    rq.EditedLine = Tag > 1 ? Tag - 1 : 0;
    const LineResult r = AddLine(store_, nb_, rq);
    // The register may have gained a turned copy and lost the entry it copied.
    RefillChoices(ComboBox3, MaterialChoices(store_), ComboBox3->currentText());
    // Both lists are refilled even when the outcome is Cancelled, so they agree with the register
    // before the method leaves. A new section named in the result is selected, otherwise the one
    // shown before.
    RefillChoices(ComboBox4, SectionChoices(store_), r.NewSection.isEmpty() ? ComboBox4->currentText() : r.NewSection);
    if (r.Outcome == LineOutcome::Cancelled) return;
    EndAdd(r.Group, r.CloseWindow);
}

// A number outside the model, or an object that is not a line, is ignored without a message and
// leaves the window untouched.
void TForm8::Edit(const ObjectEditFields& f) {
    if (f.Object < 1 || f.Object > store_.Header.N || std::as_const(store_).Obj(f.Object).Kind != KindLine) return;
    // This must come before Tag gets the line number, because Tag is what tells whether the window
    // still has to be opened.
    if (Tag == 0) Panel3Click();
    {
        const QSignalBlocker block(ComboBox2);
        // Item 0 is the fallback: findText gives -1 for a name that is not in the list, and the
        // maximum turns that into 0.
        ComboBox2->setCurrentIndex(0);
        if (!f.ElementTypeName.isEmpty())
            ComboBox2->setCurrentIndex(std::max(0, ComboBox2->findText(f.ElementTypeName)));
    }
    // The buttons are set directly and not through ComboBox2Change, which would also refill the
    // material and section lists from the register. Those lists get the editor's own choices
    // below.
    SpeedButton5->setChecked(ComboBox2->currentIndex() == 1);
    SpeedButton6->setChecked(ComboBox2->currentIndex() == 2);
    Tag = f.Object + 1;
    SpinEdit1->setValue(f.Points[0]);
    SpinEdit2->setValue(f.Points[1]);
    SetChoices(ComboBox3, f.Materials, f.MaterialIndex);
    SetChoices(ComboBox4, f.Parameters, f.ParameterIndex);
    // Rotate is optional; without it the field keeps the rotation it already showed.
    if (f.Rotate) SpinEdit5->setValue(*f.Rotate);
    // The spin box holds the number within 1 to 250, so a line with 300 divisions would show 250.
    SpinEdit3->setValue(f.Divisions);
    Edit1->setText(f.ElementSize);
    (f.Arc ? ArcButton : Straight)->setChecked(true);
    // The third point has a meaning for an arc only, so for a straight line the hidden centre
    // keeps its former number.
    if (f.Arc) SpinEdit4->setValue(f.Points[2]);
    SpinEdit4->setVisible(f.Arc);
    Labels[4]->setVisible(f.Arc);
}

QString TForm8::HelpText() const {
    if (store_.Language == 1) return QStringLiteral("You can input lines");
    return QStringLiteral(
        "Linie wprowadzasz pomiędzy istniejącymi punktami.\n"
        "Kliknij pole punktu lub punkt na modelu - kliknięte pola zmieniają kolor na zielony.\n"
        "Łuk wymaga trzeciego punktu - środka okręgu.\n"
        "Multilinia: pierwszy punkt, punkty pośrednie z klawiszem Shift,\n"
        "ostatni punkt bez klawisza Shift.\n"
        "Typ elementu, materiał, przekrój i grupę możesz podać od razu.\n"
        "Podział linii na elementy: automatyczny według rozmiaru elementu\n"
        "lub ręczny - podana liczba elementów.\n"
        "Linia przechodząca przez punkt lub przecinająca inną linię może być z nią scalona.");
}

QString TForm8::NarrowHint() const {
    return Tr(store_, "Odsuń tackę - pozostajesz nadal w trybie dodawania linii",
             "Move away panel - you don't leave INPUT LINE mode");
}

// More than captions: the type goes back to NONE, the material and section lists are emptied, the
// rotation becomes 0 and the element size is taken from the settings again. Choices made in the
// window do not survive this call.
void TForm8::FormActivate() {
    ToolWindow::FormActivate();
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->clear();
        ComboBox2->addItem(QStringLiteral("NONE"));
        // Item positions follow the order of the element type table, counted from 1 and limited to
        // family 2. The picture buttons rely on the first two being truss and beam, so reordering
        // those rows would make the buttons choose other types.
        for (int row = 1; row <= ElementTypeCount; ++row)
            if (ElementType(row).Family == 2) ComboBox2->addItem(QString::fromLatin1(ElementType(row).Name));
        ComboBox2->setCurrentIndex(0);
    }
    // Left empty at this point; Prepare fills both through ComboBox2Change.
    RefillChoices(ComboBox3, {});
    RefillChoices(ComboBox4, {});
    SpinEdit5->setValue(0);
    Labels[1]->setText(Tr(store_, "PUNKT 1", "POINT 1"));
    Labels[2]->setText(Tr(store_, "PUNKT 2", "POINT 2"));
    Labels[3]->setText(Tr(store_, "GRUPA", "GROUP"));
    Labels[7]->setText(Tr(store_, "TYP ELEMENTU", "TYPE OF ELEMENT"));
    Labels[8]->setText(Tr(store_, "MATERIAŁ", "MATERIAL"));
    Labels[10]->setText(Tr(store_, "PRZEKRÓJ", "CROSS SECTION"));
    Labels[11]->setText(Tr(store_, "OBRÓT", "ROTATE"));
    Straight->setText(Tr(store_, "Prosta", "Straight"));
    ArcButton->setText(Tr(store_, "Łuk", "Arc"));
    Manual->setText(Tr(store_, "Ręczny", "Manual"));
    // The group boxes are not kept as members. They are reached as parents of their radio buttons,
    // so the buttons must stay direct children of the box for this cast to hold.
    auto* kind = static_cast<QGroupBox*>(Straight->parentWidget());
    kind->setTitle(Tr(store_, "Typ linii", "Type of line"));
    kind->setToolTip(Tr(store_, "Wybierz rodzaj linii", "Choose the kind of line"));
    auto* division = static_cast<QGroupBox*>(Automat->parentWidget());
    division->setTitle(Tr(store_, "Podział", "Division"));
    division->setToolTip(Tr(store_, "Sposób dyskretyzacji", "Method of discretization"));
    SpinEdit1->setToolTip(Tr(store_, "Wpisz pierwszy punkt linii lub kliknij punkt na modelu",
                            "Write first point of the line or click point on the model"));
    SpinEdit2->setToolTip(Tr(store_, "Wpisz drugi punkt linii lub kliknij punkt na modelu",
                            "Write second point of the line or click point on the model"));
    SpinEdit4->setToolTip(Tr(store_, "Wpisz punkt będący środkiem okręgu lub kliknij punkt na modelu",
                            "Write point which is centre of circle or click point on the model"));
    SpinEdit3->setToolTip(Tr(store_, "Na ile elementów podzielić linię. Od tego zależy dyskretyzacja",
                            "How many elements are on line. Discretization depend"));
    SpinEdit5->setToolTip(Tr(store_, "Obróć przekrój, DBLclick - edytuj wartości w rejestrze",
                            "Rotate cross-section area, DBLclick - edit values in register"));
    Edit1->setToolTip(Tr(store_, "Podziel na odcinki o długości...", "Divide on parts of length..."));
    Label6->setToolTip(Tr(store_, "max rozmiar elementu", "max size of element"));
    SpeedButton2->setText(Tr(store_, "Wyczyść", "Clear"));
    SpeedButton2->setToolTip(Tr(store_, "Wyczyść wprowadzone dane", "Clear data"));
    SpeedButton3->setToolTip(
        Tr(store_, "Uruchom okno wyboru materiału elementu", "Lunch window of element material choosing"));
    SpeedButton4->setToolTip(
        Tr(store_, "Uruchom okno wyboru przekroju elementu", "Lunch window of element area choosing"));
    BitBtn1->setText(Tr(store_, "&Dodaj", "&Add"));
    BitBtn1->setToolTip(Tr(store_, "Dodaj linię", "Add line"));
    CheckBox1->setText(Tr(store_, "Nie numeruj linii", "Don't lines numbering"));
    CheckBox1->setToolTip(Tr(store_, "Nie numeruj linii na ekranie", "Don't lines numbering on the screen"));
    ComboBox1->setToolTip(Tr(store_, "Wybierz lub nadaj nazwę grupy dla tej linii",
                            "Choose or create name of group for this line"));
    ComboBox2->setToolTip(Tr(store_, "Wybierz typ elementów skończonych dla wprowadzonej linii",
                            "Choose type of finite elements for this line"));
    ComboBox3->setToolTip(Tr(store_, "Wybierz materiał dla wprowadzonej linii, DBLclick - edytuj wartości w rejestrze",
                            "Choose material for this line, DBLclick - edit values in register"));
    ComboBox4->setToolTip(Tr(store_, "Wybierz przekrój dla wprowadzonej linii, DBLclick - edytuj wartości w rejestrze",
                            "Choose area for this line, DBLclick - edit values in register"));
    Label6->setText(UnitName(LengthUnitNames, store_.Units.LengthUnit));
    Edit1->setText(num::FormatGeneralComma(store_.Settings.MaxElementSize, 7));
    ResetPickFields();
}

} // namespace kelta
