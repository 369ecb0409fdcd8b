#include "register/ui/material_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "register/material_catalogue.h"
#include "register/register_ops.h"

namespace kelta {

TBeton::TBeton(ModelStore& store, Uses<MessagePresenter> nb, const MaterialCatalogue& catalogue,
               QWidget* parent)
    : QDialog(parent), home_(parent), store_(store), nb_(nb), catalogue_(catalogue) {
    setObjectName(QStringLiteral("Beton"));
    auto* main = new QVBoxLayout(this);
    // The headings, subtitles and list titles take their texts in the
    // current language as the window is activated.
    for (const MaterialHeading& h : MaterialHeadings()) {
        auto* box = new QGroupBox(this);
        headings_.push_back(box);
        auto* grid = new QGridLayout(box);
        int row = 0;
        auto* subtitle = new QLabel(box);
        subtitle->setStyleSheet(QStringLiteral("font-style: italic"));
        subtitles_.push_back(subtitle);
        grid->addWidget(subtitle, row++, 0, 1, 2);
        for (int k = h.FirstSection; k <= h.LastSection; ++k) {
            auto* list = new QComboBox(box);
            list->setObjectName(QStringLiteral("ComboBox%1").arg(k));
            list->addItems(MaterialClassList(k));
            list->setCurrentIndex(-1);
            ComboBox[size_t(k)] = list;
            ListTitles[size_t(k)] = new QLabel(box);
            grid->addWidget(ListTitles[size_t(k)], row, 0);
            grid->addWidget(list, row++, 1);
            connect(list, &QComboBox::activated, this, [this, k] { ComboBoxChange(k); });
        }
        main->addWidget(box);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    main->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormActivate();
}

void TBeton::ShowMessage(const QString& text) {
    const int language = store_.Language;
    nb_.Get<MessagePresenter>().ShowMessage(
        MessageKind::Information, MessageTitle(MessageKind::Information, language), text, mbOK, language);
}

bool TBeton::CatalogueReady() {
    if (catalogue_.Available()) return true;
    ShowMessage(CatalogueProblemMessage(CatalogueKind::Materials, catalogue_.Problem(), store_.Language));
    return false;
}

QString TBeton::CurrentCode() const {
    if (entry_ > 0 && entry_ <= store_.Register.Count) return store_.Register.Entry(entry_).Cells[9];
    return row_.Read ? row_.Read(9) : QString();
}

namespace {

// The English of the catalogue's headings, subtitles and list titles (the
// catalogue's own table holds the Polish ones).
const char* const EnglishHeadings[][2] = {
    {"Reinforced concrete", "Concrete, reinforced and prestressed concrete structures"},
    {"Structural steel", "Steel structures. Analysis and design"},
    {"Structural timber - softwood and hardwood", "Structural timber - strength classes"},
    {"Structural timber - glued laminated timber", "Timber structures. Glued laminated timber"},
};
const char* const EnglishListTitles[MaterialSectionCount] = {
    "Concrete to PN-76/B-03264",
    "Reinforcing steel to PN-76/B-03264",
    "Concrete to PN-B-03264/1999",
    "Reinforcing steel to PN-B-03264/1999",
    "Concrete to EuroCode",
    "Reinforcing steel to EuroCode",
    "Structural steel to PN-90/B-03200",
    "Structural steel to EuroCode",
    "Structural timber to PN-EN-338.2004",
    "Glued laminated timber to PN-EN 14080",
};

} // namespace

void TBeton::FormActivate() {
    const bool en = store_.Language == 1;
    setWindowTitle(en ? QStringLiteral("Choose defined material")
                      : QStringLiteral("Wybierz zdefiniowany materiał"));
    BitBtn1->setText(en ? QStringLiteral("&Cancel") : QStringLiteral("&Anuluj"));
    for (size_t h = 0; h < headings_.size(); ++h) {
        const MaterialHeading& heading = MaterialHeadings()[h];
        headings_[h]->setTitle(QString::fromUtf8(en ? EnglishHeadings[h][0] : heading.Heading));
        subtitles_[h]->setText(QString::fromUtf8(en ? EnglishHeadings[h][1] : heading.Subtitle));
    }
    for (int k = 1; k <= MaterialSectionCount; ++k)
        ListTitles[size_t(k)]->setText(
            QString::fromUtf8(en ? EnglishListTitles[k - 1] : MaterialSectionInfo(k).ListTitle));
}

void TBeton::Show(QWidget* owner) {
    if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    FormActivate();
    // The class the entry's code names is chosen and focused; any other
    // text chooses none.
    for (int k = 1; k <= MaterialSectionCount; ++k) {
        const QSignalBlocker block(ComboBox[size_t(k)]);
        ComboBox[size_t(k)]->setCurrentIndex(-1);
    }
    BitBtn2->setEnabled(false);
    const auto code = ParseMaterialDefinitionCode(CurrentCode());
    if (code && code->first >= 1 && code->first <= MaterialSectionCount &&
        code->second < MaterialSectionInfo(code->first).Rows && code->second >= 0) {
        QComboBox* list = ComboBox[size_t(code->first)];
        const QSignalBlocker block(list);
        list->setCurrentIndex(code->second);
        list->setFocus();
        chosen_ = code->first - 1;
    }
}

void TBeton::ShowForRow(QWidget* owner, EditedRow row) {
    entry_ = 0;
    row_ = std::move(row);
    accepted_ = false;
    if (!CatalogueReady()) return;
    Show(owner);
    open();
}

bool TBeton::ShowForEntry(QWidget* owner, int entry) {
    entry_ = entry;
    row_ = {};
    accepted_ = false;
    if (!CatalogueReady()) {
        CancelNewEntry(store_.Register, entry_);
        entry_ = 0;
        return false;
    }
    Show(owner);
    exec();
    entry_ = 0;
    return accepted_;
}

void TBeton::ComboBoxChange(int section) {
    chosen_ = section - 1;
    // The empty last items of the concrete and the Polish steel lists choose
    // no class, and OK stays off.
    const int item = ComboBox[size_t(section)]->currentIndex();
    BitBtn2->setEnabled(item >= 0 && item < MaterialSectionInfo(section).Rows);
}

void TBeton::BitBtn2Click() {
    const auto units =
        MaterialFactors(store_.Units.ForceUnit, store_.Units.LengthUnit, store_.Units.TimeUnit);
    if (!units) {
        ShowMessage(MaterialUnitsNeededMessage(store_.Language));
        return;
    }
    const int section = chosen_ + 1;
    const auto c = catalogue_.Class(section, ComboBox[size_t(section)]->currentIndex());
    if (!c) return;
    const auto cells = MaterialEntryCells(*c, *units, entry_ > 0, CurrentCode());
    for (int cell = 0; cell < RegisterCells; ++cell) {
        if (!cells[size_t(cell)]) continue;
        if (entry_ > 0 && entry_ <= store_.Register.Count)
            StoreCell(store_.Register.Entry(entry_), cell, *cells[size_t(cell)]);
        else if (row_.Write)
            row_.Write(cell, *cells[size_t(cell)]);
    }
    accepted_ = true;
    QDialog::accept();
}

void TBeton::BitBtn1Click() {
    if (entry_ > 0) CancelNewEntry(store_.Register, entry_);
    accepted_ = false;
    QDialog::reject();
}

void TBeton::reject() {
    BitBtn1Click();
}

void TBeton::done(int result) {
    QDialog::done(result);
    if (parentWidget() != home_) setParent(home_, windowFlags());
}

} // namespace kelta
