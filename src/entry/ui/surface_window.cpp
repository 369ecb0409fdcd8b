/*
 * Builds the controls of the surface window, keeps them consistent with one another and packs them
 * into one request that AddSurface carries out. The shape radios decide how many corners count and
 * which types the list offers; the type in turn decides the material list. Corners arrive by
 * typing or through the pick fields of the base class, which share the spin boxes and lists made
 * here. Tag carries the state: 0 closed, 1 open for adding, and surface number plus 1 while
 * editing. Edit relies on this order: open the window, set the shape, and only then fill in the
 * type, the corners and the material, since each earlier step resets later ones.
 */
#include "entry/ui/surface_window.h"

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
#include "core/ui/edit_checks.h"
#include "core/undo_history.h"
#include "entry/entry_groups.h"
#include "entry/entry_register.h"
#include "entry/entry_texts.h"
#include "entry/surface_entry.h"
#include "register/register_ops.h"
#include "view/model_drawing.h"

namespace kelta {

namespace {

// The box must be the parent as well as the layout's owner: FormActivate reaches the group box of
// a radio through parentWidget() to set its title.
QRadioButton* Radio(QGroupBox* box, QHBoxLayout* row, QButtonGroup* group, int id, const char* name) {
    auto* b = new QRadioButton(box);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    group->addButton(b, id);
    return b;
}

} // namespace

// The last base argument is the header's own pick index, the same byte that RadioGroup2Click sets
// back to 0.
TForm9::TForm9(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host)
    : PickingToolWindow(SurfaceToolWindow, QStringLiteral("S U R F A C E S"), DodajSS,
                        int(LabelLayer::Surfaces), SlideGeometry{15, 20, 20, 10, 20, 10, 3, 330, 620}, store,
                        nb, links, host, store.Header.PickFieldIndexSurface) {
    setObjectName(QStringLiteral("Form9"));
    // Makes a box of two exclusive radios with ids 0 and 1, the same numbers PickWindowChoice
    // reports. The handler hangs on idClicked, which only a user's click emits, so setChecked in
    // code never runs it and callers such as Edit call the handler themselves.
    auto radios = [this](const char* name, std::pair<QRadioButton**, const char*> a,
                         std::pair<QRadioButton**, const char*> b, auto clicked) {
        auto* box = new QGroupBox(Body);
        box->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        *a.first = Radio(box, row, group, 0, a.second);
        *b.first = Radio(box, row, group, 1, b.second);
        connect(group, &QButtonGroup::idClicked, this, clicked);
        BodyLayout->addWidget(box);
    };
    radios("RadioGroup1", {&OnPoints, "OnPoints"}, {&OnLines, "OnLines"}, [this] { RadioGroup1Click(); });
    radios("RadioGroup2", {&Triangle, "Triangle"}, {&Quadrangle, "Quadrangle"}, [this] { RadioGroup2Click(); });
    // These defaults run no handler. FormActivate, at the end of the constructor, fills the
    // captions and the type list that depend on them, so both must be set before it.
    OnPoints->setChecked(true);
    Quadrangle->setChecked(true);

    // Each corner takes two grid rows: corner k has its label and number in row 2k and its list
    // below in row 2k + 1, so the fourth corner (k = 3) uses rows 6 and 7.
    auto* corners = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        CornerLabel[size_t(k)] = new QLabel(Body);
        SpinEdit[size_t(k)] = new QSpinBox(Body);
        SpinEdit[size_t(k)]->setObjectName(QStringLiteral("SpinEdit%1").arg(k + 1));
        // With 1 as the lowest value a corner is never empty; whether it was picked shows only in
        // its colour and bold type.
        SpinEdit[size_t(k)]->setRange(1, 1000000);
        ListBox[size_t(k)] = new QListWidget(Body);
        ListBox[size_t(k)]->setObjectName(QStringLiteral("ListBox%1").arg(k + 1));
        // A list starts hidden at height 0; PickFields::Place gives it height and shows it once it
        // holds an item.
        ListBox[size_t(k)]->setFixedHeight(0);
        ListBox[size_t(k)]->hide();
        corners->addWidget(CornerLabel[size_t(k)], 2 * k, 0);
        corners->addWidget(SpinEdit[size_t(k)], 2 * k, 1);
        corners->addWidget(ListBox[size_t(k)], 2 * k + 1, 1);
    }
    BodyLayout->addLayout(corners);
    // The pick fields work on these same widgets, not on copies. Watch has to come after the
    // assignment, because it installs the event filter on whatever Fields holds at that moment.
    picks_.Fields.assign(SpinEdit.begin(), SpinEdit.end());
    picks_.Lists.assign(ListBox.begin(), ListBox.end());
    picks_.Watch(this);

    for (int k = 0; k < 4; ++k)
        Captions[size_t(k)] = new QLabel(Body);
    BodyLayout->addWidget(Captions[0]);
    BodyLayout->addWidget(ComboBox1);
    BodyLayout->addWidget(Captions[1]);
    auto tool = [this](const char* name, const QString& text, bool checkable) {
        auto* b = new QToolButton(Body);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setCheckable(checkable);
        return b;
    };
    // Creates ComboBox2 and its button for family 3; the connect below needs the list to exist
    // already.
    AddTypeRow(3);
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    auto* pictures = new QHBoxLayout;
    SpeedButton5 = tool("SpeedButton5", QStringLiteral("PSN"), true);
    SpeedButton4 = tool("SpeedButton4", QStringLiteral("SHELL"), true);
    // Each picture stands for one row of the type list: 1 for SpeedButton5, 2 for SpeedButton4.
    for (auto [b, item] : {std::pair{SpeedButton5, 1}, std::pair{SpeedButton4, 2}}) {
        pictures->addWidget(b);
        // The two pictures exclude each other, yet both may be up: pressing the one that is down
        // releases it and puts the list back to row 0. Row 0 is also taken when the list is too
        // short for the picture's row.
        connect(b, &QToolButton::clicked, this, [this, b, item] {
            const QSignalBlocker block(ComboBox2);
            (b == SpeedButton5 ? SpeedButton4 : SpeedButton5)->setChecked(false);
            ComboBox2->setCurrentIndex(b->isChecked() && item < ComboBox2->count() ? item : 0);
            FormClick();
        });
    }
    BodyLayout->addLayout(pictures);
    BodyLayout->addWidget(Captions[2]);
    auto* materialRow = new QHBoxLayout;
    ComboBox3 = new QComboBox(Body);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // The filter lets eventFilter see the double click on the material list.
    ComboBox3->installEventFilter(this);
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("+"), false);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    materialRow->addWidget(ComboBox3, 1);
    materialRow->addWidget(SpeedButton3);
    BodyLayout->addLayout(materialRow);
    BodyLayout->addWidget(Captions[3]);
    auto* thicknessRow = new QHBoxLayout;
    Edit2 = new QLineEdit(QStringLiteral("0,15"), Body);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // textEdited comes from typing alone, so a thickness put in by Edit does not pass through this
    // check.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { SprawdzEditFloat(Edit2, 0, 1e20f); });
    thicknessRow->addWidget(Edit2, 1);
    thicknessRow->addWidget(new QLabel(QStringLiteral("m"), Body));
    BodyLayout->addLayout(thicknessRow);

    auto* division = new QGroupBox(Body);
    division->setObjectName(QStringLiteral("RadioGroup3"));
    auto* grid = new QGridLayout(division);
    auto* group = new QButtonGroup(division);
    Automat = new QRadioButton(QStringLiteral("Automat"), division);
    Manual = new QRadioButton(division);
    group->addButton(Automat, 0);
    group->addButton(Manual, 1);
    Automat->setChecked(true);
    // Edit1 is made by the base class without a place in a layout; the grid below gives it one.
    MakeElementSizeEdit(division);
    SpinEdit5 = new QSpinBox(division);
    SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
    SpinEdit5->setRange(1, 250);
    SpinEdit5->setValue(4);
    // Matches the Automat radio checked above; DivisionClick swaps which of the two fields is
    // enabled.
    SpinEdit5->setEnabled(false);
    grid->addWidget(Automat, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Manual, 1, 0);
    grid->addWidget(SpinEdit5, 1, 1);
    connect(group, &QButtonGroup::idClicked, this, [this] { RadioGroup3Click(); });
    BodyLayout->addWidget(division);

    AddNumberingBox();
    SpeedButton2 = tool("SpeedButton2", QString(), false);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    BodyLayout->addWidget(SpeedButton2);
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BodyLayout->addWidget(BitBtn1);
    BodyLayout->addStretch(1);
    // Comes last because it writes captions and hints into nearly all the controls made above,
    // CheckBox1 and BitBtn1 among them.
    FormActivate();
}

int TForm9::Corners() const {
    return Triangle->isChecked() ? 3 : 4;
}

// The count is filled in even when the division is automatic, so a reader has to look at
// ManualDivision first.
LineShape TForm9::DivisionShape() const {
    LineShape s;
    s.ManualDivision = Manual->isChecked();
    s.ManualCount = SpinEdit5->value();
    return s;
}

// A double click opens the register only with a real material chosen, row 0 being "NONE". The
// event is still handed on, so the list behaves as usual and the base class can watch the corner
// fields.
bool TForm9::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == ComboBox3 && ComboBox3->currentIndex() > 0 &&
        links_.OpenRegister)
        links_.OpenRegister(31);
    return PickingToolWindow::eventFilter(watched, event);
}

int TForm9::PickWindowChoice(int group) const {
    if (group == 1) return OnLines->isChecked() ? 1 : 0;
    if (group == 2) return Quadrangle->isChecked() ? 1 : 0;
    return 0;
}

// Refilling also sets the type back to row 0, so a type that has to survive must be chosen again
// afterwards.
void TForm9::FillTypes() {
    FillTypeList(3, Corners(), Tr(store_, "BRAK", "NONE"));
}

bool TForm9::ChooseType(int t) {
    return ChooseTypeOf(3, Corners(), t);
}

// Runs when the user picks a type, and from Prepare. No name is passed to keep, so the material
// falls back to "NONE" on each call.
void TForm9::ComboBox2Change() {
    const int item = ComboBox2->currentIndex();
    // Rows are counted in the order FillTypeList adds them from the type table: rows 1 and 3 press
    // SpeedButton5, row 2 presses SpeedButton4. A change in the order of that table would move
    // these numbers.
    SpeedButton5->setChecked(item == 1 || item == 3);
    SpeedButton4->setChecked(item == 2);
    RefillChoices(ComboBox3, SurfaceMaterialChoices(store_));
}

void TForm9::RadioGroup1Click() {
    const bool lines = OnLines->isChecked();
    for (int k = 0; k < 4; ++k)
        CornerLabel[size_t(k)]->setText(lines ? (store_.Language == 1 ? QStringLiteral("LINE  %1") : QStringLiteral("LINIA %1")).arg(k + 1)
                                              : (store_.Language == 1 ? QStringLiteral("POINT %1") : QStringLiteral("WĘZEŁ %1")).arg(k + 1));
    if (links_.SetMode) links_.SetMode(DodajSS);
}

// A triangle hides the fourth corner but leaves its value alone; Corners() then tells the request
// to use 3.
void TForm9::RadioGroup2Click() {
    const bool four = Quadrangle->isChecked();
    SpinEdit[3]->setVisible(four);
    CornerLabel[3]->setVisible(four);
    FillTypes();
    // Picking starts over, since an index reached on a quadrangle may lie past the last corner of
    // a triangle.
    store_.Header.PickFieldIndexSurface = 0;
    if (links_.SetMode) links_.SetMode(DodajSS);
}

void TForm9::RadioGroup3Click() {
    DivisionClick(Automat->isChecked(), SpinEdit5);
}

void TForm9::Prepare() {
    ComboBox2Change();
    const QSignalBlocker block(ComboBox2);
    // The row is capped to the end of the list: when it holds only the "none" row, count is 1 and
    // min(1, 0) gives row 0.
    if (SpeedButton5->isChecked()) ComboBox2->setCurrentIndex(std::min(1, ComboBox2->count() - 1));
    if (SpeedButton4->isChecked()) ComboBox2->setCurrentIndex(std::min(2, ComboBox2->count() - 1));
}

// Adds a material in steps that can each end it: a type must be chosen, a pending register row is
// appended, and the catalogue fills that row. When the catalogue is refused or not linked, the row
// is taken out again, so no half-filled entry stays in the register.
void TForm9::SpeedButton3Click() {
    // A material needs a type: the type window first, with message 45.
    if (ComboBox2->currentIndex() < 1) {
        MessageOut(store_, nb_, 45);
        // The type window has to succeed and also leave a type selected in this list; one without
        // the other stops here.
        if (!links_.TypeWindow || !links_.TypeWindow(3) || ComboBox2->currentIndex() < 1) return;
    }
    const int n = AppendPendingEntry(store_, nb_, 1, 1);
    if (n == 0) return;
    if (!links_.MaterialCatalogue || !links_.MaterialCatalogue(n)) {
        CancelNewEntry(store_.Register, n);
        return;
    }
    // The settled row may differ from n, so the name to select is read from the row returned, not
    // from the one appended.
    const int chosen = SettleNewMaterial(store_, nb_, n);
    RefillChoices(ComboBox3, SurfaceMaterialChoices(store_), store_.Register.Entry(chosen).Cells[0]);
    // Reached only when the material was really added; the cancelled paths leave before it.
    KopiaDanych(store_, nb_);
}

// Gathers the fields into a request, lets AddSurface do the work and then tidies the window
// through EndAdd.
void TForm9::BitBtn1Click() {
    const int type = ElementTypeByName(ComboBox2->currentText());
    // Asks only when a known element type has no material; a surface with no type needs none. Any
    // answer but OK gives up the add, while OK opens the material catalogue and the add goes on
    // afterwards with whatever material is then selected.
    if (type > 0 && ComboBox3->currentIndex() < 1) {
        const int answer = ShowEntryMessage(store_, nb_, MessageKind::Information,
                                            Tr(store_, entry_text::NoMaterial), mbNo | mbOK);
        if (answer != mrOk) return;
        SpeedButton3Click();
    }
    SurfaceRequest rq;
    rq.OnLines = OnLines->isChecked();
    rq.Corners = Corners();
    // All four corners are copied even for a triangle; rq.Corners tells how many of them count.
    for (int k = 0; k < 4; ++k) {
        rq.Fields[size_t(k)] = SpinEdit[size_t(k)]->value();
        for (int j = 0; j < ListBox[size_t(k)]->count(); ++j)
            rq.Inner[size_t(k)].push_back(ListBox[size_t(k)]->item(j)->text().toInt());
    }
    rq.Group = ComboBox1->currentText();
    rq.ElementType = ComboBox2->currentText();
    rq.Material = ComboBox3->currentText();
    rq.MaterialIndex = ComboBox3->currentIndex();
    rq.Thickness = Edit2->text();
    rq.SideShape = SideShape ? SideShape() : LineShape{};
    // On lines the manual count comes from this window. On points it stays as the SideShape
    // callback gave it, or at the default when no callback is set.
    rq.SideShape.ManualCount = rq.OnLines ? SpinEdit5->value() : rq.SideShape.ManualCount;
    // Tag 13 means surface 12 is being edited; Tag 1 is a plain open window and gives 0, a new
    // surface.
    rq.EditedSurface = Tag > 1 ? Tag - 1 : 0;
    const SurfaceResult r = AddSurface(store_, nb_, rq);
    // The material list is read again from the store with the current name kept, so the choice
    // survives even if its row moved.
    RefillChoices(ComboBox3, SurfaceMaterialChoices(store_), ComboBox3->currentText());
    // A cancelled add leaves the corners, their marks and the lists as they were, ready for
    // another try.
    if (r.Outcome == SurfaceOutcome::Cancelled) return;
    EndAdd(r.Group, r.CloseWindow);
}

// Numbers outside 1 to N and objects that are no surface are ignored. An open window is not opened
// again, only refilled.
void TForm9::Edit(const ObjectEditFields& f) {
    if (f.Object < 1 || f.Object > store_.Header.N || std::as_const(store_).Obj(f.Object).Kind != KindSurface) return;
    // Opening has to come first: it sets Tag to 1 and clears the pick fields, which would undo
    // what is filled in below.
    if (Tag == 0) Panel3Click();
    // The corners first: the type list holds the types of that shape.
    OnPoints->setChecked(true);
    RadioGroup1Click();
    (f.Quadrilateral ? Quadrangle : Triangle)->setChecked(true);
    RadioGroup2Click();
    if (!f.ElementTypeName.isEmpty()) {
        const QSignalBlocker block(ComboBox2);
        // A name missing from the list gives -1, raised to row 0.
        ComboBox2->setCurrentIndex(std::max(0, ComboBox2->findText(f.ElementTypeName)));
        const int item = ComboBox2->currentIndex();
        // The pictures are set by hand, because setCurrentIndex does not emit activated and
        // ComboBox2Change therefore does not run.
        SpeedButton5->setChecked(item == 1 || item == 3);
        SpeedButton4->setChecked(item == 2);
    }
    Tag = f.Object + 1;
    // Corners given as 0 or less, such as the fourth of a triangle, keep the value already in the
    // field.
    for (size_t c = 0; c < 4; ++c)
        if (f.Points[c] > 0) SpinEdit[c]->setValue(f.Points[c]);
    SetChoices(ComboBox3, f.Materials, f.MaterialIndex);
    if (f.Thickness) Edit2->setText(*f.Thickness);
}

QString TForm9::NarrowHint() const {
    return Tr(store_, "Odsuń tackę - pozostajesz nadal w trybie dodawania powierzchni",
             "Move away panel - you don't leave INPUT SURFACE mode");
}

// Besides the texts this resets choices: the type goes back to row 0, the material list shrinks to
// "NONE" and the pick fields are cleared.
void TForm9::FormActivate() {
    ToolWindow::FormActivate();
    FillTypes();
    RefillChoices(ComboBox3, {});
    OnPoints->setText(Tr(store_, "Na punktach", "On points"));
    OnLines->setText(Tr(store_, "Na liniach", "On lines"));
    Triangle->setText(Tr(store_, "Trójkątna", "3-nodes"));
    Quadrangle->setText(Tr(store_, "Czworokątna", "4-nodes"));
    Manual->setText(Tr(store_, "Ręczny", "Manual"));
    // Works from a radio to its group box, so w must be a direct child of a QGroupBox; the
    // static_cast does not check it.
    auto title = [](QWidget* w, const QString& t, const QString& hint) {
        static_cast<QGroupBox*>(w->parentWidget())->setTitle(t);
        w->parentWidget()->setToolTip(hint);
    };
    title(OnPoints, Tr(store_, "Rozpięta", "Located"),
          Tr(store_, "Rozepnij powierzchnię na punktach lub na liniach", "Draw surface on points or lines"));
    title(Triangle, Tr(store_, "Powierzchnia", "Surface"),
          Tr(store_, "Powierzchnia może by czworokątna lub trójkątna", "Surface can have 4- or 3- nodes"));
    title(Automat, Tr(store_, "Podział", "Division"), Tr(store_, "Sposób dyskretyzacji", "Method of discretization"));
    // Called for the corner labels, whose wording depends on both the language and the points or
    // lines choice.
    RadioGroup1Click();
    Captions[0]->setText(Tr(store_, "GRUPA", "GROUP"));
    Captions[1]->setText(Tr(store_, "TYP ELEMENTU", "TYPE OF ELEMENT"));
    Captions[2]->setText(Tr(store_, "MATERIAŁ", "MATERIAL"));
    Captions[3]->setText(Tr(store_, "GRUBOŚĆ", "THICKNESS"));
    static const char* hintsPl[] = {"Wpisz pierwszy punkt (linię) powierzchni lub kliknij punkt (linię) na modelu",
                                    "Wpisz drugi punkt (linię) powierzchni lub kliknij punkt (linię) na modelu",
                                    "Wpisz trzeci punkt (linię) powierzchni lub kliknij punkt (linię) na modelu",
                                    "Wpisz czwart punkt (linię) powierzchni lub kliknij punkt (linię) na modelu"};
    static const char* hintsEn[] = {"Write first point of the surface or click point on the model",
                                    "Write second point of the surface or click point on the model",
                                    "Write third point of the surface or click point on the model",
                                    "Write fourth point of the surface or click point on the model"};
    for (int k = 0; k < 4; ++k)
        SpinEdit[size_t(k)]->setToolTip(Tr(store_, hintsPl[k], hintsEn[k]));
    BitBtn1->setText(Tr(store_, "&Dodaj", "&Add"));
    BitBtn1->setToolTip(Tr(store_, "Dodaj powierzchnię", "Add surface"));
    ComboBox1->setToolTip(Tr(store_, "Wybierz lub nadaj nazwę grupy dla tej powierzchni",
                            "Choose or create name of group for this surface"));
    ComboBox2->setToolTip(Tr(store_, "Wybierz typ elementów skończonych dla wprowadzonej powierzchni",
                            "Choose type of finite elements for this surface"));
    ComboBox3->setToolTip(Tr(store_, "Wybierz materiał dla wprowadzonej powierzchni, DBLclick - edytuj wartości w rejestrze",
                            "Choose material for this surface, DBLclick - edit value in the register"));
    Edit2->setToolTip(Tr(store_, "Wybierz grubość dla wprowadzonej powierzchni, DBLclick - edytuj wartości w rejestrze",
                        "Thickness definition for this surface, DBLclick - edit value in the register"));
    CheckBox1->setText(Tr(store_, "Nie numeruj powierzchni", "Don't surface numbering"));
    SpeedButton2->setText(Tr(store_, "Wyczyść", "Clear"));
    SpeedButton2->setToolTip(Tr(store_, "Wyczyść wprowadzone dane", "Clear data"));
    // setText does not emit textEdited, so showing the stored size is not reported back as typed
    // by the user.
    Edit1->setText(num::FormatGeneralComma(store_.Settings.MaxElementSize, 7));
    ResetPickFields();
}

} // namespace kelta
