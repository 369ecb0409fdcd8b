/*
 * Builds the modal window where the user picks units, 2D or 3D, general units and the resolution.
 * The lists, radio buttons and check box write to the ModelStore as they are used, so the store is
 * a live draft. To make that reversible, showEvent copies the units, the maximum element size and
 * the register, and CancelBtnClick puts the copies back. UstawJednostki is the common refresh
 * after a change of units: derived labels, eye offset and resolution caption. The resolution alone
 * waits for OKBtnClick, which closes the window only when it is valid.
 */
#include "register/ui/units_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/options.h"
#include "core/unit_names.h"
#include "register/ui/units_window_texts.h"

namespace kelta {

namespace {
// List positions, which are also the indexes stored in UnitSettings: N 0, kN 1, MN 2, GN 3, qL 4
// and mm 0, cm 1, m 2, L 3.
constexpr int ForceKN = 1, ForceQL = 4;
constexpr int LengthM = 2, LengthL = 3;
// The derived label edits, Edit1..Edit11 without Edit8 (the resolution).
constexpr int kDerivedNumbers[10] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

// Keeps the array's order, because the handlers store currentIndex() directly as the unit index.
template <size_t N> void Fill(QComboBox* box, const std::array<const char*, N>& names) {
    for (const char* n : names)
        box->addItem(QString::fromLatin1(n));
}
} // namespace

TJednostki::TJednostki(ModelStore& store, Services nb, QWidget* parent)
    : QDialog(parent), store_(store), nb_(nb) {
    setObjectName(QStringLiteral("Jednostki"));
    setModal(true);
    auto* g = new QGridLayout(this);
    auto label = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    ComboBox1 = new QComboBox(this);
    ComboBox2 = new QComboBox(this);
    ComboBox3 = new QComboBox(this);
    Fill(ComboBox1, ForceUnitNames);
    Fill(ComboBox2, LengthUnitNames);
    Fill(ComboBox3, TimeUnitNames);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    g->addWidget(label(QStringLiteral("LabelForce")), 0, 0);
    g->addWidget(ComboBox1, 0, 1);
    g->addWidget(label(QStringLiteral("LabelLength")), 1, 0);
    g->addWidget(ComboBox2, 1, 1);
    g->addWidget(label(QStringLiteral("LabelTime")), 2, 0);
    g->addWidget(ComboBox3, 2, 1);
    // activated comes only from a user's choice, not from setCurrentIndex, so code that moves a
    // list must call ComboBoxChange itself when the store has to follow.
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
        connect(c, &QComboBox::activated, this, [this] { ComboBoxChange(); });

    Model2D = new QRadioButton(this);
    Model2D->setObjectName(QStringLiteral("Model2D"));
    Model3D = new QRadioButton(this);
    Model3D->setObjectName(QStringLiteral("Model3D"));
    auto* dims = new QButtonGroup(this);
    dims->addButton(Model2D);
    dims->addButton(Model3D);
    g->addWidget(Model2D, 0, 2);
    g->addWidget(Model3D, 1, 2);
    connect(Model2D, &QRadioButton::clicked, this, [this] { Model2DClick(); });
    connect(Model3D, &QRadioButton::clicked, this, [this] { Model3DClick(); });

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(CheckBox1, 3, 0, 1, 3);
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { CheckBox1Click(on); });

    int row = 4;
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 10; ++i) {
        // The object names tie each edit to its caption in UnitsWindowTexts: i = 7 gives n = 9, so
        // Edit9 is captioned through LabelEdit9.
        const int n = kDerivedNumbers[i];
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(n));
        e->setEnabled(false);
        e->setFont(bold);
        derived_[i] = e;
        g->addWidget(label(QStringLiteral("LabelEdit%1").arg(n)), row, 0);
        g->addWidget(e, row++, 1);
    }
    Label11 = label(QStringLiteral("Label11"));
    Edit8 = new QLineEdit(QStringLiteral("0,01"), this);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    g->addWidget(Label11, row, 0);
    g->addWidget(Edit8, row++, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    // Created without text; FormActivate finds it by object name and sets the caption in the
    // current language.
    auto* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    g->addWidget(buttons, row, 0, 1, 3);

    RefillControls();
    UstawJednostki();
    FormActivate();
}

// Hiding goes through Cancel, so uncommitted choices are undone. open() returns at once, unlike
// the exec() of ShowForNewModel. Both clear changed_ first, since showEvent does not.
void TJednostki::Toggle() {
    if (isVisible()) {
        CancelBtnClick();
        return;
    }
    changed_ = false;
    nb_.Get<ToolWindowControls>().CollapseToolWindows();
    open();
}

void TJednostki::ShowForNewModel() {
    changed_ = false;
    exec();
}

void TJednostki::RefillControls() {
    // Filling the controls from the store must not look like user input. The radio buttons need no
    // blocker, as setChecked does not emit clicked.
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3), b4(CheckBox1);
    const UnitSettings& u = store_.Units;
    ComboBox1->setCurrentIndex(u.ForceUnit);
    ComboBox2->setCurrentIndex(u.LengthUnit);
    ComboBox3->setCurrentIndex(u.TimeUnit);
    (u.Model3D ? Model3D : Model2D)->setChecked(true);
    CheckBox1->setChecked(u.GeneralUnits != 0);
}

void TJednostki::UstawJednostki() {
    const UnitSettings& u = store_.Units;
    UpdateDerivedLabels(labels_, u.ForceUnit, u.LengthUnit, u.TimeUnit);
    // The order must match kDerivedNumbers: index 7 is Mass and lands in Edit9. With length "L"
    // the labels keep their earlier texts, so the edits do too.
    const QString* texts[10] = {
        &labels_.Modulus,  &labels_.Stress,       &labels_.Area, &labels_.Inertia, &labels_.Pressure,
        &labels_.Velocity, &labels_.Acceleration, &labels_.Mass, &labels_.Density, &labels_.Temperature};
    for (int i = 0; i < 10; ++i)
        derived_[i]->setText(*texts[i]);
    UnitsChanged(store_);
    Label11->setText(ResolutionCaption(u.LengthUnit, store_.Language));
}

void TJednostki::showEvent(QShowEvent* e) {
    // Taken before the user can touch a control. The whole register is copied because ticking the
    // general units may add entries that Cancel has to remove.
    openUnits_ = store_.Units;
    openMaxElementSize_ = store_.Settings.MaxElementSize;
    openRegister_ = store_.Register;
    RefillControls();
    FormActivate();
    QDialog::showEvent(e);
    // Calling an empty std::function would throw, hence the test.
    if (Shown) Shown();
}

void TJednostki::FormActivate() {
    const int lang = store_.Language;
    for (const UnitsText& t : UnitsWindowTexts()) {
        const QString text = QString::fromUtf8(lang == 1 ? t.English : t.Polish);
        const QString name = QString::fromLatin1(t.Control);
        // An empty control name means the window title. Check box, radio and push buttons are all
        // found as QAbstractButton, the captions as QLabel; a name that matches neither is
        // skipped.
        if (name.isEmpty())
            setWindowTitle(text);
        else if (auto* b = findChild<QAbstractButton*>(name))
            b->setText(text);
        else if (auto* l = findChild<QLabel*>(name))
            l->setText(text);
    }
    // Discards text typed but not accepted, so the edit starts from the stored resolution at each
    // showing.
    Edit8->setText(num::FormatFixedComma(store_.Settings.MergePrecision, 6, 8));
    UstawJednostki();
}

// Commits all three indexes whichever list was used, and marks the units as changed so that OK
// warns that existing data is not converted.
void TJednostki::ComboBoxChange() {
    changed_ = true;
    store_.Units.ForceUnit = ComboBox1->currentIndex();
    store_.Units.LengthUnit = ComboBox2->currentIndex();
    store_.Units.TimeUnit = ComboBox3->currentIndex();
    UstawJednostki();
}

void TJednostki::Model2DClick() {
    store_.Units.Model3D = 0;
}

void TJednostki::Model3DClick() {
    store_.Units.Model3D = 1;
    Model3D->setChecked(true);
    // General units are for plane frames only.
    if (CheckBox1->isChecked()) {
        // setChecked does not emit clicked, so the handler is called by hand; it clears
        // GeneralUnits and brings back kN and m.
        CheckBox1->setChecked(false);
        CheckBox1Click(false);
    }
}

void TJednostki::GeneralUnitsOn() {
    Model2D->setChecked(true);
    store_.Units.Model3D = 0;
    {
        // Shown, but committed only by OK.
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
        ComboBox1->setCurrentIndex(ForceQL);
        ComboBox2->setCurrentIndex(LengthL);
    }
    // Returns AlreadyThere without adding anything when an entry "A1" exists, so ticking the box
    // repeatedly does not duplicate entries. Otherwise four free records are needed.
    if (AddGeneralUnitEntries(store_, nb_.Get<ObjectWindowFields>().LineElementsEA()) ==
        GeneralEntries::RegisterFull)
        Inform(QString::fromUtf8(UnitsRegisterFullText(store_.Language)));
}

void TJednostki::CheckBox1Click(bool on) {
    store_.Units.GeneralUnits = on ? 1 : 0;
    // General units go with an element size of 0,10 and ordinary ones with 0,20. A refusal is
    // reported, but the switch of units still goes ahead.
    const int message =
        ApplyMaxElementSize(store_, nb_, on ? QStringLiteral("0,10") : QStringLiteral("0,20"));
    if (message != OptionsOk) MessageOut(store_, nb_, uint8_t(message));
    if (on) {
        GeneralUnitsOn();
        return;
    }
    // Force is committed before length. If the length list still shows "L", the first call leaves
    // the labels alone; the second, with kN and m, sets them all, for example kPa, m2 and, with
    // seconds, t.
    ComboBox1->setCurrentIndex(ForceKN);
    ComboBoxChange();
    ComboBox2->setCurrentIndex(LengthM);
    ComboBoxChange();
}

void TJednostki::Inform(const QString& text) {
    const int lang = store_.Language;
    nb_.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                            MessageTitle(MessageKind::Information, lang), text, mbOK, lang);
}

// Units are committed before the resolution is checked. If the check fails the window stays open,
// and Cancel can still restore the units from the opening copy.
void TJednostki::OKBtnClick() {
    try {
        store_.Units.ForceUnit = ComboBox1->currentIndex();
        store_.Units.LengthUnit = ComboBox2->currentIndex();
        store_.Units.TimeUnit = ComboBox3->currentIndex();
        UstawJednostki();
        if (changed_) Inform(QString::fromUtf8(UnitsNotConvertedText(store_.Language)));

        const ValueCheck resolution = CheckMergePrecision(Edit8->text());
        // The resolution must be strictly below the maximum element size: with 0,20 set, 0,01
        // passes and 0,20 is refused. A number that is too large gives IncorrectValue, while text
        // without a usable value gives the check's own message.
        const bool belowSize = resolution.Value && *resolution.Value < store_.Settings.MaxElementSize;
        if (!belowSize) {
            MessageOut(store_, nb_, uint8_t(resolution.Value ? IncorrectValue : resolution.Message));
            Edit8->setFocus();
        } else {
            store_.Settings.SetMergePrecision(float(*resolution.Value));
            // The entries follow the check box; the lists keep what the user chose.
            if (CheckBox1->isChecked() &&
                AddGeneralUnitEntries(store_, nb_.Get<ObjectWindowFields>().LineElementsEA()) ==
                    GeneralEntries::RegisterFull)
                Inform(QString::fromUtf8(UnitsRegisterFullText(store_.Language)));
            // While this is set, a reject() raised by the closing itself goes straight to QDialog;
            // otherwise it would run Cancel and undo what was just accepted.
            closingByButton_ = true;
            accept();
            closingByButton_ = false;
            nb_.Get<ModelFileControls>().SetSaveButtonDown(true);
            nb_.Get<StatusControls>().ShowQuickAccessItem();
            nb_.Get<ModelViewControls>().Repaint();
        }
        nb_.Get<MessagePresenter>().HideHints();
        nb_.Get<StatusControls>().StartIdleHint();
        // Runs after a refused resolution as well, since the units were committed either way.
        if (nb_.Get<ModelViewControls>().SolidViewOn()) nb_.Get<SolidViewServices>().UstawPrzeslanianie();
    } catch (const std::exception&) {
        // Nothing of the window's own can throw; the neighbours' failures
        // must not cross the event loop.
    }
}

// The resolution needs no restoring, because OK writes it only on the path that closes the window.
void TJednostki::CancelBtnClick() {
    store_.Units = openUnits_;
    if (store_.Settings.MaxElementSize != openMaxElementSize_) {
        store_.Settings.MaxElementSize = openMaxElementSize_;
        // Those edits hold their own text in another window, so they are rewritten when the size
        // really changed.
        nb_.Get<ObjectWindowFields>().SetMaxElementSizeEdits(num::FormatGeneralComma(openMaxElementSize_, 7));
    }
    store_.Register = openRegister_;
    // The controls and the eye offset must follow the restored store, so this comes after all
    // three copies are back.
    RefillControls();
    UstawJednostki();
    closingByButton_ = true;
    QDialog::reject();
    closingByButton_ = false;
    nb_.Get<MessagePresenter>().HideHints();
    nb_.Get<ModelViewControls>().Repaint();
}

void TJednostki::reject() {
    // Escape and the window's close box act as Cancel.
    if (closingByButton_)
        QDialog::reject();
    else
        CancelBtnClick();
}

} // namespace kelta
