/*
 * Builds a dialog that turns typed dimensions or a catalogue profile into the cells of a section
 * entry. Radio button id, page index and shape table share one numbering, and the edit boxes are
 * numbered straight through the shapes, so handlers find their widgets by arithmetic. Clicks
 * switch pages and enable OK. OK gathers the raw texts with Input, lets ComputeSectionEntry check
 * and compute them, and Write passes the result on. entry_ selects the target: above 0 a register
 * entry, otherwise the row_ callbacks, so it must be set before the window opens and kept until it
 * closes.
 */
#include "register/ui/section_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/ui/edit_checks.h"
#include "core/unit_names.h"
#include "register/register_ops.h"
#include "register/steel_profiles.h"
#include "register/ui/profile_sketches.h"

namespace kelta {

namespace {

// One input page: its captions and its boxes. Box i of the page is Edit[FirstEdit + i], so the
// ranges of two shapes must not overlap.
struct ShapeBoxes {
    const char* Polish;
    const char* English;
    int FirstEdit;
    std::vector<std::pair<const char*, const char*>> Boxes; // symbol, initial text
};

// Indexed by the SectionShape value, which is also the radio button id and the page index, so the
// order here is fixed. The boxes take numbers 1-2, 3-7, 8-13, 14 and 15-16; the spacing boxes
// follow from 17. Adding a box to a shape shifts every number after it, including the cases in
// EditChange. The texts use a decimal comma because Number parses that form.
const std::array<ShapeBoxes, 5>& Shapes() {
    static const std::array<ShapeBoxes, 5> shapes{{
        {"Prostokątny", "Rectangular", 1, {{"b", "0,200"}, {"h", "0,500"}}},
        {"Skrzynkowy",
         "Box",
         3,
         {{"b", "0,200"}, {"h", "0,500"}, {"t1", "0,05"}, {"t2", "0,05"}, {"tw", "0,02"}}},
        {"Teowy",
         "T-section",
         8,
         {{"b1", "0,200"}, {"h", "0,500"}, {"t1", "0,08"}, {"t2", "0,07"}, {"tw", "0,05"}, {"b2", "0,200"}}},
        {"Kołowy", "Circle", 14, {{"D", "0,500"}}},
        {"Rurowy", "Pipe", 15, {{"D", "0,500"}, {"d", "0,400"}}},
    }};
    return shapes;
}

// The spacing boxes of the four pickers: UPN 17, 18; UPE 19, 20.
int SpacingBox(int picker) {
    // Picker 0 gives box 17 and picker 3 gives box 20, directly after the last box of the shape
    // table.
    return 17 + picker;
}

// Gives nullopt for text that holds no number, so callers can skip a box that is still being
// typed.
std::optional<double> Number(const QLineEdit* e) {
    return num::ParseComma(e->text());
}

} // namespace

// The order matters: Build creates the widgets that the two handlers use, and KeepFreshState comes
// last so that it records the window with its first page and captions already set.
TPrzekroj::TPrzekroj(ModelStore& store, Uses<MessagePresenter> nb, const SteelProfileCatalogue& profiles,
                     QWidget* parent)
    : QDialog(parent), home_(parent), store_(store), nb_(nb), profiles_(profiles) {
    setObjectName(QStringLiteral("Przekroj"));
    Build();
    RadioGroup1Click(0);
    FormActivate();
    KeepFreshState();
}

// Records the state of the child widgets as pairs of pointer and value. The pointers stay usable
// because the widgets are children of this dialog and live as long as it does.
void TPrzekroj::KeepFreshState() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        fresh_.Texts.emplace_back(e, e->text());
    for (QLabel* l : findChildren<QLabel*>())
        fresh_.Labels.emplace_back(l, l->text());
    for (QComboBox* c : findChildren<QComboBox*>()) {
        fresh_.Lists.emplace_back(c, c->currentIndex());
        // isHidden tells whether the list itself was hidden. isVisible would be false for every
        // list here, because the dialog has not been shown yet.
        fresh_.Hidden.emplace_back(c, c->isHidden());
    }
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->isCheckable()) fresh_.Checks.emplace_back(b, b->isChecked());
    for (QStackedWidget* w : findChildren<QStackedWidget*>())
        fresh_.Pages.emplace_back(w, w->currentIndex());
}

// Puts the recorded values back, then runs the handlers for what the values alone do not cover.
// Setting texts, list indexes and checks from code emits neither textEdited, activated nor
// idClicked, so no handler interferes while the state is half restored.
void TPrzekroj::Reset() {
    for (auto& [e, text] : fresh_.Texts)
        e->setText(text);
    for (auto& [l, text] : fresh_.Labels)
        l->setText(text);
    for (auto& [c, index] : fresh_.Lists)
        c->setCurrentIndex(index);
    for (auto& [w, hidden] : fresh_.Hidden)
        w->setHidden(hidden);
    // The exclusive groups let a button go only when another is checked.
    for (QButtonGroup* g : {RadioGroup1, RadioGroup2})
        if (g) g->setExclusive(false);
    // With the groups not exclusive, a button recorded as unchecked really goes off, so the family
    // group can return to having no choice at all.
    for (auto& [b, checked] : fresh_.Checks)
        b->setChecked(checked);
    for (QButtonGroup* g : {RadioGroup1, RadioGroup2})
        if (g) g->setExclusive(true);
    for (auto& [w, index] : fresh_.Pages)
        w->setCurrentIndex(index);
    // Brings shownShape_ and the OK button in line with the restored first shape, which the
    // recorded widget values do not include.
    RadioGroup1Click(0);
    // The recorded labels hold the unit and language of the time of construction; this must run
    // after they are restored to show the current ones.
    FormActivate();
}

void TPrzekroj::Build() {
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    main->addLayout(top);

    shapeGroup_ = new QGroupBox(this);
    shapeGroup_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* shapeLayout = new QVBoxLayout(shapeGroup_);
    RadioGroup1 = new QButtonGroup(this);
    // Ids 0 to 4 are the shapes of the table and 5 is the steel profile, matching the order in
    // which the pages are added below.
    for (int s = 0; s < 6; ++s) {
        shapeButtons_[size_t(s)] = new QRadioButton(shapeGroup_);
        RadioGroup1->addButton(shapeButtons_[size_t(s)], s);
        shapeLayout->addWidget(shapeButtons_[size_t(s)]);
    }
    shapeLayout->addStretch();
    shapeButtons_[0]->setChecked(true);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int s) { RadioGroup1Click(s); });
    top->addWidget(shapeGroup_);

    pages_ = new QStackedWidget(this);
    for (int s = 0; s < 5; ++s)
        pages_->addWidget(BuildShapePage(s));
    // Added after the five shape pages, so it gets index 5, the value RadioGroup1Click passes for
    // a profile.
    pages_->addWidget(BuildProfilePage());
    top->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(Button1);
    main->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { ClosePrzekroj(); });
}

// Lays out one row of symbol, edit box and unit per table entry, and registers the widgets under
// their window-wide numbers in Edit and UnitLabels.
QWidget* TPrzekroj::BuildShapePage(int shape) {
    const ShapeBoxes& s = Shapes()[size_t(shape)];
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(shape + 1));
    shapeBoxes_[size_t(shape)] = box;
    auto* grid = new QGridLayout(box);
    for (size_t i = 0; i < s.Boxes.size(); ++i) {
        const int n = s.FirstEdit + int(i);
        auto* edit = new QLineEdit(QString::fromUtf8(s.Boxes[i].second), box);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n));
        Edit[size_t(n)] = edit;
        auto* unit = new QLabel(box);
        // Edit counts from 1 and leaves slot 0 unused, while UnitLabels counts from 0, hence n -
        // 1.
        UnitLabels[size_t(n - 1)] = unit;
        grid->addWidget(new QLabel(QString::fromUtf8(s.Boxes[i].first), box), int(i), 0);
        grid->addWidget(edit, int(i), 1);
        grid->addWidget(unit, int(i), 2);
        // textEdited fires for typing only, so setText calls from Reset, FillFromDefinition and
        // EditChange itself do not start another correction.
        connect(edit, &QLineEdit::textEdited, this, [this, n] { EditChange(n); });
    }
    grid->setRowStretch(int(s.Boxes.size()), 1);
    return box;
}

// Makes a stack of two pages: 0 chooses a family and an item, 1 shows the chosen profile.
// RadioGroup1Click goes to page 0 and ComboBoxChange to page 1.
QWidget* TPrzekroj::BuildProfilePage() {
    profilePages_ = new QStackedWidget(this);

    // The family chooser with the twelve lists.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* chooser = new QVBoxLayout(Panel1);
    auto* families = new QGroupBox(QStringLiteral("Kształtowniki"), Panel1);
    families->setObjectName(QStringLiteral("RadioGroup2"));
    auto* famLayout = new QVBoxLayout(families);
    RadioGroup2 = new QButtonGroup(this);
    for (int k = 0; k < ProfileFamilyCount; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(ProfileFamilies()[size_t(k)].Name), families);
        RadioGroup2->addButton(b, k);
        famLayout->addWidget(b);
    }
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this](int k) { RadioGroup2Click(k); });
    chooser->addWidget(families);
    for (int k = 0; k < ProfileFamilyCount; ++k) {
        auto* list = new QComboBox(Panel1);
        list->setObjectName(QStringLiteral("ComboBox%1").arg(k + 1));
        list->addItems(profiles_.Names(k));
        // Filling an empty combo box selects its first item; -1 takes that back, so nothing counts
        // as chosen until the user picks.
        list->setCurrentIndex(-1);
        list->setVisible(false);
        ComboBox[size_t(k + 1)] = list;
        chooser->addWidget(list);
        // activated also fires when the item already selected is picked again. After "<" the list
        // still holds the old item, and picking it must lead back to its picture.
        connect(list, &QComboBox::activated, this, [this, k] { ComboBoxChange(k); });
    }
    chooser->addStretch();
    profilePages_->addWidget(Panel1);

    // The chosen family's picture, the pair options and the summary.
    auto* chosen = new QWidget(this);
    auto* layout = new QHBoxLayout(chosen);
    PictureBox = new QGroupBox(chosen);
    PictureBox->setObjectName(QStringLiteral("PictureBox"));
    auto* pic = new QVBoxLayout(PictureBox);
    auto* back = new QPushButton(QStringLiteral("<"), PictureBox);
    back->setObjectName(QStringLiteral("Button3"));
    back->setMaximumWidth(30);
    connect(back, &QPushButton::clicked, this, [this] { Button3Click(); });
    pic->addWidget(back, 0, Qt::AlignLeft);
    Picture = new ProfileSketch(PictureBox);
    pic->addWidget(Picture);
    Label28 = new QLabel(PictureBox);
    Label29 = new QLabel(PictureBox);
    pic->addWidget(Label28);
    pic->addWidget(Label29);
    for (int family = 2; family <= 3; ++family) {
        auto* options = new QWidget(PictureBox);
        options->setObjectName(family == 2 ? QStringLiteral("UpnPairs") : QStringLiteral("UpePairs"));
        auto* grid = new QGridLayout(options);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int a = 0; a < 2; ++a) {
            // Family 2 gets pickers 0 and 1, family 3 gets 2 and 3. For family 3 and a = 1 this
            // gives picker 3, shown as Draw3D4 with spacing box 20.
            const int picker = (family - 2) * 2 + a;
            auto* p = new PairPicker(a + 1, options);
            p->setObjectName(QStringLiteral("Draw3D%1").arg(picker + 1));
            Draw3D[size_t(picker)] = p;
            connect(p, &PairPicker::clicked, this, [this, picker] { ImageClick(picker); });
            const int n = SpacingBox(picker);
            auto* edit = new QLineEdit(QStringLiteral("0,100"), options);
            edit->setObjectName(QStringLiteral("Edit%1").arg(n));
            Edit[size_t(n)] = edit;
            connect(edit, &QLineEdit::textEdited, this, [this, n] { EditChange(n); });
            auto* unit = new QLabel(options);
            UnitLabels[size_t(n - 1)] = unit;
            // Each option takes three grid columns: the first uses 0 to 2, the second 3 to 5, with
            // the picker spanning all three above its spacing row.
            grid->addWidget(p, 0, a * 3, 1, 3);
            grid->addWidget(new QLabel(QStringLiteral("e"), options), 1, a * 3);
            grid->addWidget(edit, 1, a * 3 + 1);
            grid->addWidget(unit, 1, a * 3 + 2);
        }
        (family == 2 ? UpnPairs : UpePairs) = options;
        pic->addWidget(options);
    }
    layout->addWidget(PictureBox);

    Panel2 = new QWidget(chosen);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* summary = new QVBoxLayout(Panel2);
    // In the order the panel shows them: A, G, Jy, Jz, Js, then the dimensions.
    for (int n : {4, 5, 1, 2, 3, 7, 8, 6, 9}) {
        Label[size_t(n)] = new QLabel(Panel2);
        Label[size_t(n)]->setObjectName(QStringLiteral("Label%1").arg(n));
        summary->addWidget(Label[size_t(n)]);
    }
    summary->addStretch();
    layout->addWidget(Panel2);
    profilePages_->addWidget(chosen);
    return profilePages_;
}

int TPrzekroj::Shape() const {
    return RadioGroup1->checkedId();
}

// Gives -1 while no family button is checked; Input relies on this to avoid indexing a list.
int TPrzekroj::Family() const {
    return RadioGroup2->checkedId();
}

// Language 1 selects English and any other value Polish. It runs at construction, in Reset and
// each time the window is shown, so a change of language or length unit appears at the next
// opening.
void TPrzekroj::FormActivate() {
    const bool en = store_.Language == 1;
    setWindowTitle(en ? QStringLiteral("Definition of section") : QStringLiteral("Definiuj przekrój"));
    shapeGroup_->setTitle(en ? QStringLiteral("Section") : QStringLiteral("Przekrój"));
    for (int s = 0; s < 5; ++s) {
        const ShapeBoxes& b = Shapes()[size_t(s)];
        const QString caption = QString::fromUtf8(en ? b.English : b.Polish);
        shapeBoxes_[size_t(s)]->setTitle(caption);
        shapeButtons_[size_t(s)]->setText(caption);
    }
    shapeButtons_[5]->setText(en ? QStringLiteral("Steel profiles")
                                 : QStringLiteral("Kształtowniki stalowe"));
    Button1->setText(en ? QStringLiteral("Cancel") : QStringLiteral("Anuluj"));
    // Every unit label shows the model's length unit, the spacing boxes' too.
    const QString unit = UnitName(LengthUnitNames, store_.Units.LengthUnit).trimmed();
    for (QLabel* l : UnitLabels)
        if (l) l->setText(unit);
}

void TPrzekroj::ShowMessage(const QString& text) {
    const int language = store_.Language;
    nb_.Get<MessagePresenter>().ShowMessage(
        MessageKind::Information, MessageTitle(MessageKind::Information, language), text, mbOK, language);
}

// Tells whether profiles can be used: the length unit must have conversion factors and the
// catalogue must be available. If not, it shows the reason itself, so callers only need to stop.
// Only the first problem found is reported.
bool TPrzekroj::NeedProfiles() {
    if (!SectionFactors(store_.Units.LengthUnit)) {
        ShowMessage(SectionUnitsNeededMessage(store_.Language));
        return false;
    }
    if (!profiles_.Available()) {
        ShowMessage(
            CatalogueProblemMessage(CatalogueKind::SteelProfiles, profiles_.Problem(), store_.Language));
        return false;
    }
    return true;
}

// Switches to the page of a shape, whether the call comes from a click or from code. A refused
// profile leaves page, shownShape_ and OK as they were.
void TPrzekroj::RadioGroup1Click(int shape) {
    if (shape == int(SectionShape::Profile) && !NeedProfiles()) {
        // The click has already checked the profile button. With the circle shown (3), button 3 is
        // checked again so that the radio group still matches the visible page.
        shapeButtons_[size_t(shownShape_)]->setChecked(true);
        return;
    }
    shapeButtons_[size_t(shape)]->setChecked(true);
    shownShape_ = shape;
    pages_->setCurrentIndex(shape);
    // Choosing the profile shape starts at the family chooser, even if a picture was shown before.
    if (shape == int(SectionShape::Profile)) profilePages_->setCurrentIndex(0);
    // For a profile, OK stays off until ComboBoxChange has found a catalogue row; the other shapes
    // can be confirmed at once.
    BitBtn1->setEnabled(shape != int(SectionShape::Profile));
}

// Shows the list of this family alone; list numbers are one above the family index. The selections
// in the hidden lists are kept, but Input reads only the list of the checked family.
void TPrzekroj::RadioGroup2Click(int family) {
    if (auto* b = RadioGroup2->button(family)) b->setChecked(true);
    for (int k = 0; k < ProfileFamilyCount; ++k)
        ComboBox[size_t(k + 1)]->setVisible(k == family);
}

// Fills the summary from the selected catalogue row, turns to the picture page and enables OK.
// Without a matching row it returns before touching anything. FillFromDefinition calls it
// directly, because selecting an item from code does not emit activated.
void TPrzekroj::ComboBoxChange(int family) {
    const int item = ComboBox[size_t(family + 1)]->currentIndex();
    const SteelProfile* row = profiles_.Find(family, item);
    if (!row) return;
    const auto& x = row->Texts;
    Label[4]->setText(QStringLiteral("A = ") + x[FieldF] + QStringLiteral(" cm2"));
    Label[5]->setText(QStringLiteral("G = ") + x[FieldG] + QStringLiteral(" kg/m"));
    Label[1]->setText(QStringLiteral("Jy = ") + x[FieldIy] + QStringLiteral(" cm4"));
    Label[2]->setText(QStringLiteral("Jz = ") + x[FieldIz] + QStringLiteral(" cm4"));
    Label[3]->setText(QStringLiteral("Js = ") + x[FieldIs] + QStringLiteral(" cm4"));
    auto dim = [&](const char* sym, int field) {
        return QString::fromLatin1(sym) + QStringLiteral(" = ") + x[size_t(field)] + QStringLiteral(" mm");
    };
    // The families use the catalogue fields differently: FieldH, for instance, is shown as b for
    // family 1, D for family 11 and h in the general case. Labels a family has no use for are
    // cleared, or they would keep the text of the previous profile.
    if (family == 0) {
        Label[7]->clear(), Label[8]->setText(dim("a", FieldS)), Label[6]->clear(),
            Label[9]->setText(dim("g", FieldT));
    } else if (family == 1) {
        Label[7]->setText(dim("b", FieldH)), Label[8]->setText(dim("a", FieldS)), Label[6]->clear();
        Label[9]->setText(dim("g", FieldT));
    } else if (family == 11) {
        Label[7]->setText(dim("D", FieldH)), Label[8]->clear(), Label[6]->clear(),
            Label[9]->setText(dim("g", FieldT));
    } else {
        Label[7]->setText(dim("h", FieldH)), Label[8]->setText(dim("s", FieldS));
        Label[6]->setText(dim("g", FieldGWeb)), Label[9]->setText(dim("t", FieldT));
    }
    // Copies the texts just set above, so this must stay after the branches on the family.
    Label28->setText(family == 11 ? Label[7]->text() : QString());
    Label29->setText(family == 11 ? Label[9]->text() : QString());
    Label28->setVisible(family == 11);
    Label29->setVisible(family == 11);
    PictureBox->setTitle(QString::fromUtf8(ProfileFamilies()[size_t(family)].Picture));
    Picture->SetFamily(family);
    UpnPairs->setVisible(family == 2);
    UpePairs->setVisible(family == 3);
    profilePages_->setCurrentIndex(1);
    BitBtn1->setEnabled(true);
}

// Choosing the profile shape again is enough to go back: it returns to the chooser page and
// disables OK until an item is picked.
void TPrzekroj::Button3Click() {
    RadioGroup1Click(int(SectionShape::Profile));
}

// Keeps at most one option of a family chosen. picker ^ 1 is the partner: 0 and 1 swap, as do 2
// and 3. Clicking the chosen option again turns it off and leaves neither, which means a single
// profile.
void TPrzekroj::ImageClick(int picker) {
    PairPicker* own = Draw3D[size_t(picker)];
    PairPicker* other = Draw3D[size_t(picker ^ 1)];
    other->SetChosen(false);
    own->SetChosen(!own->Chosen());
}

// Runs after each typed change and rewrites only the box being edited. With the initial wall
// sizes, typing 0,08 as the height in box 4 is raised to 0,05 + 0,05 = 0,1.
void TPrzekroj::EditChange(int box) {
    QLineEdit* e = Edit[size_t(box)];
    SprawdzEditFloat(e, 0, 1e20f);
    // The shape stays whole while it is typed: an outer size is raised to what
    // its walls need. A box that is empty or holds no number is skipped.
    const auto v = Number(e);
    // Zero and values within the merge precision are left alone; otherwise the leading "0" of
    // "0,3" would be replaced before the user could finish typing.
    if (!v || !(*v > store_.Settings.MergePrecision2)) return;
    auto sum = [&](int a, int b) -> std::optional<double> {
        const auto x = Number(Edit[size_t(a)]), y = Number(Edit[size_t(b)]);
        if (!x || !y) return std::nullopt;
        return *x + *y;
    };
    std::optional<double> corrected;
    // Box 3 is the width of the box section, at least two webs; 4 and 9 are heights, at least both
    // flange thicknesses. For the pipe, 15 is the outer diameter, raised to the inner one, and 16
    // the inner, lowered to the outer one.
    switch (box) {
    case 3:
        if (const auto tw = Number(Edit[7]); tw && *v < 2 * *tw) corrected = 2 * *tw;
        break;
    case 4:
        if (const auto t = sum(5, 6); t && *v < *t) corrected = *t;
        break;
    case 9:
        if (const auto t = sum(10, 11); t && *v < *t) corrected = *t;
        break;
    case 15:
        if (const auto d = Number(Edit[16]); d && *v < *d) corrected = *d;
        break;
    case 16:
        if (const auto D = Number(Edit[15]); D && *v > *D) corrected = *D;
        break;
    default:
        break;
    }
    if (corrected) e->setText(num::Format4(*corrected));
}

// Collects the inputs as raw texts without judging them; checking is left to ComputeSectionEntry,
// which can then say which box is wrong. The texts go in table order, so that a reported box index
// can be mapped back to a widget.
SectionInput TPrzekroj::Input() const {
    SectionInput in;
    in.Shape = SectionShape(Shape());
    if (in.Shape != SectionShape::Profile) {
        const ShapeBoxes& s = Shapes()[size_t(in.Shape)];
        for (size_t i = 0; i < s.Boxes.size(); ++i)
            in.Boxes << Edit[size_t(s.FirstEdit) + i]->text();
        return in;
    }
    in.Family = Family();
    // No family gives item -1 as well, and so does a family whose list has no selection.
    in.Item = in.Family >= 0 ? ComboBox[size_t(in.Family + 1)]->currentIndex() : -1;
    if (IsChannelFamily(in.Family)) {
        const int first = (in.Family - 2) * 2;
        for (int a = 0; a < 2; ++a)
            if (Draw3D[size_t(first + a)]->Chosen()) {
                // The first option of a family is arrangement 1 and the second 2. When neither is
                // chosen, Pair and Spacing keep their defaults.
                in.Pair = PairArrangement(a + 1);
                in.Spacing = Edit[size_t(SpacingBox(first + a))]->text();
            }
    }
    return in;
}

// Reads the cells the entry holds now, as input to the computation. Entries count from 1 to Count;
// outside that range the row callback is used, and without one the cells stay empty.
std::array<QString, RegisterCells> TPrzekroj::CurrentCells() const {
    std::array<QString, RegisterCells> cells;
    if (entry_ > 0 && entry_ <= store_.Register.Count) return store_.Register.Entry(entry_).Cells;
    if (row_.Read)
        for (int c = 0; c < RegisterCells; ++c)
            cells[size_t(c)] = row_.Read(c);
    return cells;
}

// Writes only the cells for which the outcome carries a value; the others keep their content. The
// choice of target follows the same test as CurrentCells, so reading and writing concern the same
// entry.
void TPrzekroj::Write(const SectionOutcome& o) {
    for (int c = 0; c < RegisterCells; ++c) {
        if (!o.Cells[size_t(c)]) continue;
        if (entry_ > 0 && entry_ <= store_.Register.Count)
            StoreCell(store_.Register.Entry(entry_), c, *o.Cells[size_t(c)]);
        else if (row_.Write)
            row_.Write(c, *o.Cells[size_t(c)]);
    }
}

// Shows the message, then selects the whole text of the box so that typing replaces it. Null means
// there is no single box to point at, and only the message appears.
void TPrzekroj::RefuseAt(QLineEdit* box) {
    MessageOut(store_, nb_, 29);
    if (box) {
        box->setFocus();
        box->selectAll();
    }
}

// Computes the section and closes the window only on success. In the other cases nothing is
// written and the dialog stays open for correction.
void TPrzekroj::Button2Click() {
    const SectionInput in = Input();
    const SectionOutcome o =
        ComputeSectionEntry(in, profiles_, store_.Units.LengthUnit, store_.Language, CurrentCells());
    using S = SectionOutcome::Status;
    const int first = in.Shape == SectionShape::Profile ? 0 : Shapes()[size_t(in.Shape)].FirstEdit;
    switch (o.State) {
    case S::Ok:
        Write(o);
        // Set before the dialog closes, because ShowForEntry returns this flag as soon as exec
        // ends.
        accepted_ = true;
        BitBtn1->setEnabled(false);
        QDialog::accept();
        return;
    case S::BadBox:
        // BadBox counts within the shape: 2 on the T-section gives 8 + 2, so Edit[10], its t1.
        RefuseAt(Edit[size_t(first + o.BadBox)]);
        return;
    case S::BadSpacing: {
        // Reverses the numbering used in Input: family 3 with arrangement 2 gives 2 + 2 - 1 = 3,
        // whose spacing box is 20.
        const int picker = (in.Family - 2) * 2 + int(in.Pair) - 1;
        RefuseAt(Edit[size_t(SpacingBox(picker))]);
        return;
    }
    case S::TooLong:
        RefuseAt(first ? Edit[size_t(first)] : nullptr);
        return;
    case S::NoUnits:
    case S::NoCatalogue:
        // Called for its message alone; it finds the missing condition again and reports it.
        NeedProfiles();
        return;
    case S::NoProfile:
        return;
    }
}

// The one way out without a result. In register mode entry_ is 0 and there is no pending entry to
// take back.
void TPrzekroj::ClosePrzekroj() {
    // Cancel gives the pending entry of a direct entry back.
    if (entry_ > 0) CancelNewEntry(store_.Register, entry_);
    accepted_ = false;
    // The qualified call is needed: the reject of this class calls ClosePrzekroj, so a plain call
    // would recurse without end.
    QDialog::reject();
}

// Qt calls this for Escape and for the window's close button, so both take back a pending entry
// just as the Cancel button does.
void TPrzekroj::reject() {
    ClosePrzekroj();
}

void TPrzekroj::ShowOwnedBy(QWidget* owner) {
    // setParent without flags would turn the dialog into a plain child widget inside the owner;
    // passing them with Qt::Dialog keeps it a window of its own.
    if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    FormActivate();
}

// Clears entry_ so that reading and writing go through row. open returns at once, so whatever the
// callbacks of row refer to must stay valid until the window is closed.
void TPrzekroj::ShowForRow(QWidget* owner, const QString& definition, EditedRow row) {
    entry_ = 0;
    row_ = std::move(row);
    accepted_ = false;
    ShowOwnedBy(owner);
    FillFromDefinition(definition);
    open();
}

bool TPrzekroj::ShowForEntry(QWidget* owner, int entry) {
    entry_ = entry;
    row_ = {};
    accepted_ = false;
    ShowOwnedBy(owner);
    // Blocks in its own event loop until the dialog closes. entry_ must stay set meanwhile, since
    // both OK and Cancel use it; it is cleared only afterwards, which ends direct-entry mode.
    exec();
    entry_ = 0;
    return accepted_;
}

// Restores the inputs from a stored text. Text that is no definition changes nothing, and a field
// count that differs from the number of boxes fills only as many as both have.
void TPrzekroj::FillFromDefinition(const QString& text) {
    const auto d = ReadSectionDefinition(text);
    if (!d) return;
    if (d->Shape != SectionShape::Profile) {
        const ShapeBoxes& s = Shapes()[size_t(d->Shape)];
        for (int i = 0; i < d->Fields.size() && i < int(s.Boxes.size()); ++i)
            Edit[size_t(s.FirstEdit + i)]->setText(d->Fields[i]);
        RadioGroup1Click(int(d->Shape));
        Edit[size_t(s.FirstEdit)]->setFocus();
        return;
    }
    // Checked before anything is changed: without it RadioGroup1Click would refuse the profile,
    // yet the steps below would still run.
    if (!NeedProfiles()) return;
    // The order of these calls matters. This one shows the chooser and disables OK;
    // ComboBoxChange, called last and reading the index set just before it, shows the picture and
    // enables OK again.
    RadioGroup1Click(int(SectionShape::Profile));
    RadioGroup2Click(d->Family);
    ComboBox[size_t(d->Family + 1)]->setCurrentIndex(d->Item);
    ComboBoxChange(d->Family);
    if (!IsChannelFamily(d->Family)) return;
    const int first = (d->Family - 2) * 2;
    // Sets both options, so that a choice left from an earlier definition is cleared. Arrangement
    // 2 of family 3 turns picker 3 on and picker 2 off.
    for (int a = 0; a < 2; ++a)
        Draw3D[size_t(first + a)]->SetChosen(int(d->Pair) == a + 1);
    // A single profile has no spacing box, so the index may be computed only for a pair;
    // arrangement 2 of family 3 fills box 20.
    if (d->Pair != PairArrangement::Single)
        Edit[size_t(SpacingBox(first + int(d->Pair) - 1))]->setText(d->Spacing);
}

// Accepting and rejecting both end here. The base call comes first, since it hides the dialog and
// sets its result; only then is the closed window moved back, with its flags passed again so that
// it remains a window.
void TPrzekroj::done(int result) {
    QDialog::done(result);
    if (parentWidget() != home_) setParent(home_, windowFlags());
}

} // namespace kelta
