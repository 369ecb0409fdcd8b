// The load-scheme toolbar over the drawing area: adding, renaming and
// deleting schemes, the gravity of a scheme, the lists, folding the bar, and
// the ribbon's spin edits that the analysis and options dialogs read.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include "core/input_wait.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/scheme_toolbar.h"
#include "editor/ui/model_window.h"
#include "editor/ui/model_window_messages.h"
#include "editor/ui/ribbon_bar.h"

namespace kelta {

namespace {

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The ribbon's spin edits and the dialog fields their values go to: the
// precision of the options dialog, the rest the analysis dialog's.
const std::pair<const char*, const char*> kMirrors[] = {
    {"SpinEdit5", "TPagesDlg.SpinEdit5"}, {"SpinEdit11", "TForm19.SpinEdit11"},
    {"SpinEdit6", "TForm19.SpinEdit6"},   {"SpinEdit13", "TForm19.SpinEdit7"},
    {"SpinEdit2", "TForm19.SpinEdit13"},  {"SpinEdit3", "TForm19.SpinEdit1"},
    {"SpinEdit7", "TForm19.SpinEdit2"},   {"SpinEdit8", "TForm19.SpinEdit3"},
    {"SpinEdit4", "TForm19.SpinEdit4"},   {"SpinEdit9", "TForm19.SpinEdit5"},
    {"SpinEdit10", "TForm19.SpinEdit8"},  {"SpinEdit12", "TForm19.SpinEdit9"},
    // The eigenvectors and the iteration limit of a modal analysis.
    {"SpinEdit15", "TForm19.SpinEdit10"}, {"SpinEdit14", "TForm19.SpinEdit12"},
};

} // namespace

std::span<const std::pair<const char*, const char*>> TForm2::MirroredSpinEdits() {
    return kMirrors;
}

void TForm2::BuildSchemeCommands() {
    connect(SpeedButton30, &QToolButton::clicked, this, [this] { SpeedButton30Click(); });
    connect(SpeedButton32, &QToolButton::clicked, this, [this] { SpeedButton32Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Button1Click(); });
    connect(SpeedButton31, &QToolButton::clicked, this, [this] { SpeedButton31Click(); });
    connect(SpeedButton35, &QToolButton::clicked, this, [this] { SpeedButton35Click(); });
    connect(SpeedButton37, &QToolButton::clicked, this, [this] { SpeedButton37Click(); });
    // "GRUPUJ" and "ROZGRUPUJ" are the group commands of the ribbon.
    connect(SpeedButton38, &QToolButton::clicked, this, [this] {
        if (Grupuj2) Grupuj2->click();
    });
    connect(SpeedButton39, &QToolButton::clicked, this, [this] {
        if (Odgrupuj1) Odgrupuj1->click();
    });
    // While a name is typed the list is a text field: Enter neither adds the
    // text as an item nor chooses a scheme.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    connect(ComboBox1, &QComboBox::activated, this, [this] {
        if (!SchemeTyping()) ComboBox1Change();
    });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    // A new model's "DODAJ", down for the first scheme's name, lets the
    // category be chosen; raised, the list only shows it.
    connect(SpeedButton30, &QToolButton::toggled, this, [this] { ShowCategoryListState(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    for (const auto& [box, target] : kMirrors)
        if (auto* spin = RibbonControl<QSpinBox>(box))
            connect(spin, &QSpinBox::valueChanged, this, [this, target = target](int value) {
                if (MirrorSpinHook) MirrorSpinHook(QString::fromLatin1(target), value);
            });
    ShowCategoryListState();
}

// A name is typed while the bar is locked for it, and on a new model while
// "DODAJ" stands down for the first scheme's name. Once a scheme exists a
// "DODAJ" left down without the lock (a new model whose schemes came from
// the register) is no typing: picks in the list choose schemes and sets.
bool TForm2::SchemeTyping() const {
    if (namingLocked_) return true;
    return SpeedButton30->isChecked() && store_.Header.SchemeCount < 1 && !store_.ResultsLoaded;
}

void TForm2::LockForSchemeName(bool locked) {
    // While a name is typed only the scheme box, the category box and
    // "AKCEPTUJ" take input.
    namingLocked_ = locked;
    SpeedButton1->setEnabled(locked);
    Panel1->setEnabled(!locked);
    for (QToolButton* b : {SpeedButton30, SpeedButton32, SpeedButton31, SpeedButton35, SpeedButton38, SpeedButton39})
        b->setVisible(!locked);
    frame_.Bar->setEnabled(!locked);
    // Presses and moves on the drawing area are ignored while the name is typed.
    DrawingAreaTag = locked ? 1 : 0;
    ShowCategoryListState();
}

void TForm2::ShowCategoryListState() {
    ComboBox2->setEnabled(SchemeTyping() || store_.ResultsLoaded);
}

void TForm2::SpeedButton30Click() {
    StopIdleHint();
    // A new model starts with "DODAJ" already down and the bar free; a click
    // then means the same as on a raised button: a name is to be typed.
    SpeedButton30->setChecked(true);
    LockForSchemeName(true);
    const QString prompt = Tr(store_.Language, "Wpisz nazwę schematu", "Set name of scheme");
    // The list is as wide as its names: the prompt is shown whole, not
    // scrolled to its end ("sz nazwę schematu").
    QLineEdit* field = ComboBox1->lineEdit();
    const int room = field->width() - field->fontMetrics().horizontalAdvance(prompt) - 8;
    if (room < 0) ComboBox1->setMinimumWidth(ComboBox1->width() - room);
    ComboBox1->setEditText(prompt);
    ComboBox1->setFocus();
    field->selectAll();
}

bool TForm2::SchemeExists() {
    if (store_.Header.SchemeCount >= 1 && SpinEdit1->value() >= 1) return true;
    if (store_.Header.SchemeCount < 1) {
        const Bilingual text = NoSchemeYetMessage();
        nb_.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                                MessageTitle(MessageKind::Information, store_.Language),
                                                text.In(store_.Language), mbOK, store_.Language);
    }
    return false;
}

void TForm2::SpeedButton32Click() {
    StopIdleHint();
    if (!SchemeExists()) {
        SpeedButton32->setChecked(false);
        return;
    }
    if (!SpeedButton32->isChecked()) return;
    LockForSchemeName(true);
    ComboBox1->setFocus();
}

void TForm2::RegisterFullMessage() {
    nb_.Get<MessagePresenter>().ShowMessage(
        MessageKind::Error, QString(),
        Tr(store_.Language, "Rejestr jest pełny albo osiągnięto schemat 255: nowy wpis nie zmieści się.",
           "The register is full or scheme 255 is reached: no new entry fits."),
        mbOK, store_.Language);
}

void TForm2::Button1Click() {
    MouseKBDClear();
    frame_.Bar->setEnabled(true);
    const QString name = ComboBox1->currentText();
    const int category = ComboBox2->currentIndex();
    const QStringList categories = Items(ComboBox2);
    if (SpeedButton30->isChecked()) {
        const SchemeChange c = DodajSchemat(store_, name, category, categories);
        if (c == SchemeChange::RegisterFull) RegisterFullMessage();
        if (c == SchemeChange::Done) ShowAddedScheme();
    } else if (SpeedButton32->isChecked()) {
        const int scheme = SpinEdit1->value();
        if (EdytujSchemat(store_, scheme, name, category, categories) == SchemeChange::Done) {
            OdtworzComboBox12();
            ComboBox1->setCurrentIndex(scheme);
        }
    }
    LockForSchemeName(false);
    for (QToolButton* b : {SpeedButton30, SpeedButton31, SpeedButton35, SpeedButton32})
        b->setChecked(false);
    {
        const QSignalBlocker quiet(SpeedButton35);
        SpeedButton35->setChecked(SchemeHasGravity(store_, SpinEdit1->value()));
    }
    ShowSchemeCategory();
    KopiaDanych(store_, nb_);
    Repaint();
}

void TForm2::ShowAddedScheme() {
    const int scheme = store_.Header.SchemeCount;
    OdtworzComboBox12();
    SpinEdit1->setRange(1, scheme);
    SpinEdit1->setValue(scheme); // a value already there changes nothing:
    ComboBox1->setCurrentIndex(scheme);
    Label44->setText(ComboBox1->currentText()); // the name is set here
}

bool TForm2::MakeFirstScheme() {
    if (store_.Header.SchemeCount >= 1) return true;
    const auto kind = MessageKind::Confirmation;
    if (nb_.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, store_.Language),
                                                FirstSchemeQuestion().In(store_.Language), mbYes | mbNo,
                                                store_.Language) != mrYes)
        return false;
    if (DodajSchemat(store_, FirstSchemeName().In(store_.Language), 0, Items(ComboBox2)) !=
        SchemeChange::Done) {
        RegisterFullMessage();
        return false;
    }
    // The bar leaves the adding of a new model: the scheme is made.
    LockForSchemeName(false);
    SpeedButton30->setChecked(false);
    ShowAddedScheme();
    ShowSchemeCategory();
    KopiaDanych(store_, nb_);
    return true;
}

void TForm2::SpeedButton31Click() {
    SpeedButton31->setChecked(false);
    if (!SchemeExists()) return;
    const int scheme = SpinEdit1->value();
    if (MessageOut(store_, nb_, 42) != mrOk) return;
    Panel1->setEnabled(false);
    if (UsunSchemat(store_, nb_, scheme) == SchemeChange::Done) {
        OdtworzComboBox12();
        const int highest = store_.Header.SchemeCount;
        if (highest == 0) {
            // No scheme is left: nothing to choose (the spin edit's own
            // handler would move a 0 back to scheme 1).
            const QSignalBlocker quiet(SpinEdit1);
            SpinEdit1->setRange(0, 0);
            ComboBox1->setCurrentIndex(0);
            Label16->setText(QStringLiteral("0"));
        } else {
            SpinEdit1->setValue(std::clamp(scheme - 1, 1, highest));
            Label16->setText(QString::number(SpinEdit1->maximum()));
        }
        MouseKBDClear();
        KopiaDanych(store_, nb_);
    }
    Panel1->setEnabled(true);
    Repaint();
}

void TForm2::SpeedButton35Click() {
    const int scheme = SpinEdit1->value();
    // Without a scheme the gravity would belong to none.
    if (scheme >= 0 && !SchemeExists()) {
        SpeedButton35->setChecked(false);
        return;
    }
    if (scheme < 0) {
        MessageOut(store_, nb_, 20);
        return;
    }
    const bool permanent = ComboBox2->currentText() == QString::fromUtf8("Stałe") ||
                           ComboBox2->currentText() == QLatin1String("Permanent");
    const GravityChange g = UstawGrawitacje(store_, nb_, scheme, SpeedButton35->isChecked(), permanent);
    if (g == GravityChange::RegisterFull) RegisterFullMessage();
    if (g == GravityChange::Released || g == GravityChange::RegisterFull) SpeedButton35->setChecked(false);
    nb_.Get<QuickSupportControls>().SetSupport2DGravity(SpeedButton35->isChecked());
    KopiaDanych(store_, nb_);
    Repaint();
}

void TForm2::SpeedButton37Click() {
    // Folded the bar keeps its first row; a bar of any other height unfolds.
    const int height = Panel9->height() == 40 ? 24 : 40;
    Panel9->resize(Panel9->width(), height);
    if (height == 24) Repaint();
}

void TForm2::ComboBox1Change() {
    int index = ComboBox1->currentIndex();
    if (index < 0) return;
    if (index == 0 && ComboBox1->count() > 1) {
        index = 1; // "NONE" is no scheme to show
        ComboBox1->setCurrentIndex(1);
    }
    SpinEdit1->setValue(index);
    SpeedButton50Click();
}

void TForm2::ComboBox2Change() {
    if (SchemeTyping()) return;
    // In the results view the list changes the shown set's category; in
    // the model view outside adding and editing it shows the scheme's own.
    if (store_.ResultsLoaded && SchemeCategoryChangeHook) {
        SchemeCategoryChangeHook(SpinEdit1->value(), ComboBox2->currentIndex());
        const int category = SchemeCategoryHook ? SchemeCategoryHook(SpinEdit1->value()) : -1;
        const QSignalBlocker quiet(ComboBox2);
        if (category >= 0 && category < ComboBox2->count()) ComboBox2->setCurrentIndex(category);
        return;
    }
    ShowSchemeCategory();
}

void TForm2::ComboBox3Change() {
    const int index = ComboBox3->currentIndex();
    if (index < 0) return;
    store_.Settings.VisibleGroups = SetofByte{index};
    store_.Settings.RememberedGroupIndex[0] = index;
    if (store_.ResultsLoaded && store_.Counters.ElementComponent > 0 && ElementResultsHook)
        ElementResultsHook();
    else
        Repaint();
}

} // namespace kelta
