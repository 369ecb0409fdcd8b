/*
 * Builds the panel that adds a point from three typed coordinates, Cartesian or cylindrical, with
 * an optional group and element type. Switching the system converts the texts in the fields, so
 * they are meant to be read in the system currently checked. DodajWezly packs the fields into a
 * PointRequest, and the result decides which fields are marked, whether numbers are drawn and
 * which group is selected. RadioGroup1Tag is raised while the code itself moves the system
 * buttons, to keep that from counting as a conversion.
 */
#include "entry/ui/point_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/edit_checks.h"
#include "entry/entry_texts.h"
#include "entry/point_entry.h"
#include "view/model_drawing.h"

namespace kelta {

namespace {

// Changes only the Base colour, the background of a text field, and leaves the rest of the
// widget's palette as it is. DodajWezly marks a bad field with it and typing takes the mark away.
void Paint(QWidget* w, QColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace

// The fields, lists and buttons must all exist before the closing FormActivate, which writes their
// captions and tooltips and fills the type list.
TForm4::TForm4(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host)
    : ToolWindow(PointToolWindow, QStringLiteral("P O I N T S"), DodajPP, int(LabelLayer::Points),
                 SlideGeometry{21, 10, 12, 10, 12, 10, 3, 250, 330}, store, nb, links, host) {
    setObjectName(QStringLiteral("Form4"));
    auto* system = new QGroupBox(Body);
    system->setObjectName(QStringLiteral("RadioGroup1"));
    auto* systemRow = new QHBoxLayout(system);
    Xyz = new QRadioButton(QStringLiteral("XYZ"), system);
    Cylinder = new QRadioButton(system);
    Xyz->setObjectName(QStringLiteral("RadioGroup1Xyz"));
    Cylinder->setObjectName(QStringLiteral("RadioGroup1Cylinder"));
    Xyz->setChecked(true);
    systemRow->addWidget(Xyz);
    systemRow->addWidget(Cylinder);
    auto* choice = new QButtonGroup(system);
    choice->addButton(Xyz, 0);
    choice->addButton(Cylinder, 1);
    // Runs on a user's click, when the checked button has already changed but the texts still
    // belong to the system left behind.
    connect(choice, &QButtonGroup::idClicked, this, [this] { Wybierzwspolrzedne(); });
    BodyLayout->addWidget(system);

    auto* grid = new QGridLayout;
    static const char* names[] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        Label[size_t(k)] = new QLabel(QString::fromLatin1(names[k]), Body);
        Edit[size_t(k)] = new QLineEdit(QStringLiteral("0,0"), Body);
        Edit[size_t(k)]->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        grid->addWidget(Label[size_t(k)], k, 0);
        grid->addWidget(Edit[size_t(k)], k, 1);
        QLineEdit* e = Edit[size_t(k)];
        // textEdited is emitted for typing only, not for setText. A converted or cleared value
        // therefore does not pass through this check, while the first key typed gives a marked
        // field its normal background back.
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            Paint(e, QColor::fromRgb(store_.Appearance.Colours[ColourSlot::Background]));
            SprawdzEditFloat(e, -1e20f, 1e20f);
        });
    }
    BodyLayout->addLayout(grid);

    Label7 = new QLabel(Body);
    BodyLayout->addWidget(Label7);
    BodyLayout->addWidget(ComboBox1);
    Label14 = new QLabel(Body);
    BodyLayout->addWidget(Label14);
    AddTypeRow(1);

    SpeedButton2 = new QToolButton(Body);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    BodyLayout->addWidget(SpeedButton2);
    AddNumberingBox();
    CheckBox2 = new QCheckBox(Body);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    BodyLayout->addWidget(CheckBox2);
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { DodajWezly(); });
    BodyLayout->addWidget(BitBtn1);
    BodyLayout->addStretch(1);
    FormActivate();
}

void TForm4::Prepare() {
    // A 2D model has no Z to type.
    Edit[2]->setEnabled(store_.Units.Model3D != 0);
}

// Changes the captions only. The caller has to see to it that the texts and the checked button
// belong to the same system.
void TForm4::SetSystem(bool cylindrical) {
    static const char* xyz[] = {"X", "Y", "Z"};
    static const char* cyl[] = {"R", "Alpha", "Z"};
    for (int k = 0; k < 3; ++k)
        Label[size_t(k)]->setText(QString::fromLatin1(cylindrical ? cyl[k] : xyz[k]));
}

void TForm4::Wybierzwspolrzedne() {
    // A tag of 1 means the buttons are being moved by the code, either to undo a failed switch or
    // to reset the window, and the texts must then stay as they are.
    if (RadioGroup1Tag == 1) return;
    const bool toCylinder = Cylinder->isChecked();
    std::array<QString, 3> texts{Edit[0]->text(), Edit[1]->text(), Edit[2]->text()};
    // All three texts are converted together and the result is empty on failure, so the fields are
    // either all replaced or all kept; a mix of two systems cannot arise.
    const auto converted = ConvertCoordinates(texts, toCylinder);
    if (!converted) {
        // Nothing changes: the system shown goes back with the texts.
        RadioGroup1Tag = 1;
        (toCylinder ? Xyz : Cylinder)->setChecked(true);
        // Lowered before the error is shown, so the next click on a system button is again taken
        // as a real switch.
        RadioGroup1Tag = 0;
        ShowEntryError(store_, nb_, entry_text::PointConversion);
        return;
    }
    for (int k = 0; k < 3; ++k)
        Edit[size_t(k)]->setText((*converted)[size_t(k)]);
    // Captions change only after the conversion has succeeded. On failure they were never touched
    // and still fit the restored button.
    SetSystem(toCylinder);
    if (links_.SetMode) links_.SetMode(DodajPP);
}

// Collects the texts unparsed, so judging them is left to the entry code, which reports back field
// by field in BadFields.
void TForm4::DodajWezly() {
    PointRequest rq;
    for (int k = 0; k < 3; ++k)
        rq.Fields[size_t(k)] = Edit[size_t(k)]->text();
    rq.Cylindrical = Cylinder->isChecked();
    rq.Group = ComboBox1->currentText();
    rq.ElementType = ComboBox2->currentText();
    // The check box says "don't center", so its state is reversed for the request.
    rq.FitView = !CheckBox2->isChecked();
    // The namespace is needed: inside the class the plain name would find this method and not the
    // free function that takes the store.
    const PointResult r = kelta::DodajWezly(store_, nb_, rq);
    // These two outcomes leave the window exactly as typed: no field is marked, and neither the
    // group nor the mode is set.
    if (r.Outcome == PointOutcome::GroupRefused || r.Outcome == PointOutcome::Cancelled) return;
    // Runs for every other outcome, before the out of range case returns, so the fields at fault
    // are already grey by then. A mark lasts until its field is typed in.
    for (int k = 0; k < 3; ++k)
        if (r.BadFields[size_t(k)]) Paint(Edit[size_t(k)], QColor(Qt::lightGray));
    if (r.Outcome == PointOutcome::OutOfRange) { // nothing was made: the group typed stays as typed
        if (links_.SetMode) links_.SetMode(DodajPP);
        return;
    }
    // Item 0 is the entry for no type, so the numbers are drawn from here only for a point that
    // was given an element type.
    if (ComboBox2->currentIndex() > 0 && links_.DrawNumbers) links_.DrawNumbers(int(LabelLayer::Points));
    // Selects the group named in the result, which takes the place of the text typed in the list.
    SelectGroup(r.Group);
    if (links_.SetMode) links_.SetMode(DodajPP);
}

// Only the coordinates are cleared, to the same text the constructor gave them; group, element
// type and coordinate system stay. The links are optional and are tested before each call.
void TForm4::SpeedButton2Click() {
    for (QLineEdit* e : Edit)
        e->setText(QStringLiteral("0,0"));
    if (links_.Repaint) links_.Repaint();
    if (links_.SetMode) links_.SetMode(DodajPP);
}


QString TForm4::HelpText() const {
    if (store_.Language == 1)
        return QStringLiteral(
            "Points carry supports, point loads and hinges,\n"
            "and later the lines, surfaces and solids built on them.\n"
            "Type X, Y, Z (or R, angle and Z in the cylinder system) and press Add,\n"
            "or click on the drawing area: an empty place gives its coordinates,\n"
            "a point gives its own.\n"
            "In a 2D model with the grid snap on, a click adds the point at once.\n"
            "Hovering over a point shows its coordinates in the information panel.\n"
            "A point that lies on a straight line may be merged into it:\n"
            "the line is then divided at the point.\n"
            "A point where another one lies already is refused.");
    return QStringLiteral(
        "Punkty przenoszą podpory, obciążenia skupione i przeguby,\n"
        "a później linie, powierzchnie i bryły na nich oparte.\n"
        "Wpisz X, Y, Z (lub R, kąt i Z w układzie walcowym) i naciśnij Dodaj,\n"
        "albo kliknij na ekranie: puste miejsce daje swoje współrzędne,\n"
        "punkt - swoje.\n"
        "W modelu 2D z przyciąganiem do siatki kliknięcie od razu dodaje punkt.\n"
        "Najechanie na punkt pokazuje jego współrzędne w panelu informacji.\n"
        "Punkt leżący na prostej linii można z nią scalić:\n"
        "linia zostanie w nim podzielona.\n"
        "Punkt w miejscu już zajętym przez inny nie zostanie dodany.");
}

QString TForm4::NarrowHint() const {
    return Tr(store_, "Odsuń tackę - pozostajesz nadal w trybie dodawania punktów",
             "Move away panel - you don't leave INPUT POINTS mode");
}

// Besides the language this resets two choices: the element type goes to its first item and the
// system to XYZ.
void TForm4::FormActivate() {
    ToolWindow::FormActivate();
    {
        // Clearing and refilling would report index changes for a list that is still half built,
        // so its signals are held back until the first item is selected.
        const QSignalBlocker block(ComboBox2);
        ComboBox2->clear();
        ComboBox2->addItem(Tr(store_, "BRAK", "EMPTY"));
        // Only family 1 of the element type table is offered for points. The empty entry must stay
        // in front of these rows, because DodajWezly takes any index above 0 as a chosen type.
        for (int row = 1; row <= ElementTypeCount; ++row)
            if (ElementType(row).Family == 1) ComboBox2->addItem(QString::fromLatin1(ElementType(row).Name));
        ComboBox2->setCurrentIndex(0);
    }
    // The tag frames the return to XYZ, so the button and the captions change together without a
    // conversion.
    RadioGroup1Tag = 1;
    Xyz->setChecked(true);
    Cylinder->setText(Tr(store_, "Walcowe", "Cylinder"));
    SetSystem(false);
    RadioGroup1Tag = 0;
    Label7->setText(Tr(store_, "GRUPA", "GROUP"));
    Label14->setText(Tr(store_, "TYP ELEMENTU", "TYPE OF ELEMENT"));
    // The group box has no member of its own and is reached as the parent of its button, here for
    // the tooltip and below, with a cast, for the title.
    Xyz->parentWidget()->setToolTip(Tr(store_, "Wybierz współrzędne: XYZ - układ kartezjański lub walcowy",
                                      "Choose coordinate system: XYZ - Cartesian or Cylinder System"));
    static_cast<QGroupBox*>(Xyz->parentWidget())->setTitle(Tr(store_, "Współrzędne", "Coordinates"));
    Edit[0]->setToolTip(Tr(store_, "Współrzędna X punktu (lub promień w układzie walcowym)",
                          "X coordinate of point (or radius in cylinder system)"));
    Edit[1]->setToolTip(Tr(store_, "Współrzędna Y punktu (lub kąt w układzie walcowym)",
                          "Y coordinate of point (or angle in cylinder system)"));
    Edit[2]->setToolTip(Tr(store_, "Współrzędna Z punktu w układzie XYZ lub walcowym", "Z coordinate of point"));
    BitBtn1->setText(Tr(store_, "&Dodaj", "&Add"));
    BitBtn1->setToolTip(Tr(store_, "Dodaj punkt", "Add point"));
    CheckBox1->setText(Tr(store_, "Nie pokazuj numerów", "Don't show numbers"));
    CheckBox1->setToolTip(
        Tr(store_, "Nie wyświetlaj numerów punktów na ekranie", "Don't show points numbers on the screen"));
    CheckBox2->setText(Tr(store_, "Nie centruj modelu", "Don't center model"));
    CheckBox2->setToolTip(
        Tr(store_, "Nie centruj grafiki czyli nie dopasowywuj do ekranu nowo dodanych punktów",
          "Don't center of graph area, it means that new points don't change scale of the model"));
    ComboBox1->setToolTip(Tr(store_, "Wybierz lub nadaj nazwę grupy dla tego punktu",
                            "Choose or create name of group for this point"));
    ComboBox2->setToolTip(Tr(store_, "Wybierz typ elementów skończonych dla wprowadzanego punktu",
                            "Choose type of finite elements for this point"));
    SpeedButton1->setToolTip(Tr(store_, "Uruchom okno wyboru elementu", "Lunch window of element choosing"));
    SpeedButton2->setText(Tr(store_, "Wyczyść", "Clear"));
    SpeedButton2->setToolTip(Tr(store_, "Wyczyść wprowadzone dane", "Clear data"));
}

} // namespace kelta
