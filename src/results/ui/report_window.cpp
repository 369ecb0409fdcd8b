/*
 * Checks one steel bar and shows the result as a report page that can be edited, checked again and
 * printed. Pret_stalowy gathers the bar's data, fills Page, copies its parameters into the editor
 * grid and runs the check, which reads its input from that grid; so FillEditor must come before
 * Button1_1Click. A successful check replaces Page and pins a label in the model view, while a
 * refused one leaves Page as it was and points at the row to correct. Page.Tag at 0 means there is
 * no page to edit; withdrawing and closing both set it.
 */
#include "results/ui/report_window.h"
#include "core/language.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/binary_results.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "register/material_catalogue.h"
#include "results/steel_check_scope.h"

namespace kelta {

namespace {

// The page at one pixel a point.
class ReportView : public QWidget {
  public:
    // Keeps a reference to the page and not a copy, so after a change of the page an update() of
    // this view is enough to draw it.
    ReportView(const ReportPage& page, QWidget* parent) : QWidget(parent), page_(page) {
        setObjectName(QStringLiteral("page1"));
        // The fixed size keeps the page at full scale inside the scroll area, which scrolls it
        // instead of squeezing it.
        setFixedSize(ReportPageWidth, ReportPageHeight);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintReportPage(p, page_);
    }

  private:
    const ReportPage& page_;
};

} // namespace

// The captions of the report window and of its editor.
const CaptionText kReportCaptions[] = {
    {"", "Projektowanie konstrukcji", "Structural design"},
    {"Plik1", "Zakoncz", "Close"},
    {"Edytuj1", "Edytuj", "Edit"},
    {"Print2", "Drukuj", "Print"},
};
const CaptionText kEditorCaptions[] = {
    {"", "Edytor", "Editor"},
    {"Label1", "Edytor", "Editor"},
    {"Button1", "Akceptuj", "Accept"},
    {"Button2", "Anuluj", "Cancel"},
};

// --- the editor -------------------------------------------------------------------

TForm13::TForm13(TPdf& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("Form13"));
    MarkAsWindow(this);
    setWindowTitle(QStringLiteral("Edytor"));
    setAutoFillBackground(true);
    resize(261, 362);
    VLE1 = new QTableWidget(0, 2, this);
    VLE1->setObjectName(QStringLiteral("VLE1"));
    VLE1->setHorizontalHeaderLabels({QStringLiteral("Parametry"), QStringLiteral("Wartość")});
    VLE1->setColumnWidth(0, 150);
    VLE1->setColumnWidth(1, 105);
    VLE1->verticalHeader()->hide();
    Button1 = new QPushButton(QStringLiteral("Akceptuj"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* title = new QLabel(QStringLiteral("Edytor"), this);
    title->setObjectName(QStringLiteral("Label1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addWidget(VLE1, 1);
    column->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // A child hidden explicitly stays hidden when its parent is shown; without this the editor
    // would appear together with the report.
    hide();
}

// Passing true makes the new check replace the label pinned by the previous one.
void TForm13::Button1Click() {
    page_.Button1_1Click(true);
}

// Typed values stay in the hidden grid, but "Edytuj" refills it from the page before showing it
// again, so they are dropped.
void TForm13::Button2Click() {
    hide();
}

// The kelta:: prefix is needed because the member of the same name hides the free function. The
// grid's headers are table items and not child widgets, so they are set separately.
void TForm13::ApplyCaptions(uint8_t language) {
    kelta::ApplyCaptions(this, kEditorCaptions, language);
    VLE1->setHorizontalHeaderLabels(
        {Tr(language, "Parametry", "Parameters"), Tr(language, "Wartość", "Value")});
}

// --- the page ------------------------------------------------------------------------

TPdf::TPdf(ModelStore& store, ResultsFile& file, const MaterialCatalogue& catalogue,
           Uses<MessagePresenter> links, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store), file_(file), catalogue_(catalogue), links_(links) {
    setObjectName(QStringLiteral("Pdf"));
    MarkAsWindow(this);
    setWindowTitle(QStringLiteral("Projektowanie konstrukcji"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(618, 788);
    MainMenu1 = new QMenuBar(this);
    Plik1 = MainMenu1->addAction(QStringLiteral("Zakoncz"));
    Plik1->setObjectName(QStringLiteral("Plik1"));
    Edytuj1 = MainMenu1->addAction(QStringLiteral("Edytuj"));
    Edytuj1->setObjectName(QStringLiteral("Edytuj1"));
    Print2 = MainMenu1->addAction(QStringLiteral("Print"));
    Print2->setObjectName(QStringLiteral("Print2"));
    auto* scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view is bound to the member Page, so Page must be changed in place, as the assignment in
    // Button1_1Click does.
    PageView = new ReportView(Page, scroll);
    scroll->setWidget(PageView);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setMenuBar(MainMenu1);
    column->addWidget(scroll);
    // The editor is left out of the layout, so it keeps its own size and the position given below.
    Form13 = new TForm13(*this, this);
    Form13->move(330, 40);
    connect(Plik1, &QAction::triggered, this, [this] { Plik1Click(); });
    connect(Edytuj1, &QAction::triggered, this, [this] { Edytuj1Click(); });
    connect(Print2, &QAction::triggered, this, [this] { Print2Click(); });
}

TPdf::~TPdf() = default;

// For the page, a language other than 1 counts as Polish. When a page is present the editor is
// refilled from it, which discards values typed there and not yet accepted.
void TPdf::ApplyCaptions() {
    kelta::ApplyCaptions(this, kReportCaptions, store_.Language);
    Form13->ApplyCaptions(store_.Language);
    // The page's own texts follow the language too.
    Page.Language = store_.Language == 1 ? 1 : 0;
    if (Page.Tag != 0) FillEditor();
    PageView->update();
}

void TPdf::ShowError(const QString& text) {
    const int l = store_.Language;
    links_.Get<MessagePresenter>().ShowMessage(MessageKind::Error, MessageTitle(MessageKind::Error, l), text,
                                               mbOK, l);
}

// Runs the checks from cheap to costly: results open, element type accepted, member data gathered.
// Only after the last of these are element_ and Page changed, so a refusal never mixes two bars.
// The element is compared with NE before its mesh record is read for the type.
void TPdf::Pret_stalowy(int element) {
    // Every way out before this bar's check takes the previous bar's page
    // away: its verdict is not this bar's, and Print must not write it.
    if (!store_.ResultsLoaded || !file_.IsOpen()) {
        Withdraw();
        return;
    }
    // Another element type: the user learns which ones the check takes.
    if (store_.HasMeshRecord(element) && element <= store_.Counters.NE) {
        const QString scope = SteelCheckScopeText(element, store_.Mesh(element).Type, store_.Language);
        if (!scope.isEmpty()) {
            Withdraw();
            const int l = store_.Language;
            links_.Get<MessagePresenter>().ShowMessage(
                MessageKind::Information, MessageTitle(MessageKind::Information, l), scope, mbOK, l);
            return;
        }
    }
    // Without a hook the first scheme is taken; Button1_1Click uses the same default, so check and
    // label agree.
    const int scheme = Hooks.Scheme ? Hooks.Scheme() : 1;
    SteelMember m;
    const SteelMemberRefusal refusal =
        GatherSteelMember(store_, file_, catalogue_, element, scheme, m, Profiles);
    if (refusal != SteelMemberRefusal::None) {
        Withdraw();
        // NotChecked ends silently; the other refusals are explained to the user.
        if (refusal != SteelMemberRefusal::NotChecked)
            ShowError(SteelMemberRefusalText(refusal, store_.Language));
        return;
    }
    // Set before the check, because Button1_1Click uses it to find the drawn centre and to build
    // the label.
    element_ = element;
    // Puts the current language into Page before it is filled. If an earlier page is still up, the
    // editor is filled from it here and again from the new one below.
    ApplyCaptions();
    Page.Location = Hooks.LocationPicture ? Hooks.LocationPicture(element) : QImage();
    FillReportPage(Page, store_, m, Hooks.Precision ? Hooks.Precision() : 3);
    FillEditor();
    // A refused check leaves the page without a verdict and the editor open
    // at the row to correct.
    const bool checked = Button1_1Click(false);
    PageView->update();
    show();
    raise();
    if (!checked) {
        Form13->show();
        Form13->raise();
    }
}

// The verdict, the tag and the editor are reset here as well as in closeEvent, since an invisible
// window is not closed and closeEvent does not run for it.
void TPdf::Withdraw() {
    ClearReportVerdict(Page);
    Page.Tag = 0;
    Form13->hide();
    // Closing repaints the model view without the bar's location circle.
    if (isVisible()) close();
}

// Rows follow the order of EditorRows, and Button1_1Click sends the values back by position alone,
// so rows must not be sorted or left out. Setting the count to 0 first deletes the old items.
void TPdf::FillEditor() {
    const std::vector<EditorRow> rows = EditorRows(Page);
    Form13->VLE1->setRowCount(0);
    Form13->VLE1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* key = new QTableWidgetItem(rows[size_t(r)].Key);
        // The names are read-only; only the value column can be typed in.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        Form13->VLE1->setItem(r, 0, key);
        Form13->VLE1->setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].Value));
    }
}

void TPdf::Edytuj1Click() {
    if (Page.Tag == 0) return;
    FillEditor();
    Form13->show();
    Form13->raise();
}

// Takes the values from the grid, not from Page. On a refusal it returns before Page, the label or
// the editor is touched, so the user can correct the row and accept again.
bool TPdf::Button1_1Click(bool replace) {
    QStringList values;
    // A cell without an item gives an empty string, so the later values keep their positions.
    for (int r = 0; r < Form13->VLE1->rowCount(); ++r)
        values << (Form13->VLE1->item(r, 1) ? Form13->VLE1->item(r, 1)->text() : QString());
    // The check runs on a copy: a refusal leaves the page's verdict.
    ReportPage checked = Page;
    const int precision = Hooks.Precision ? Hooks.Precision() : 3;
    const SteelCheckResult r = kelta::Button1_1Click(checked, values, precision);
    if (!r.Done) {
        MessageOut(store_, links_, 15);
        // RefusedRow counts from 1 and the grid from 0: a refusal of row 3 selects grid row 2.
        // With 0 no row is selected.
        if (r.RefusedRow >= 1) Form13->VLE1->setCurrentCell(r.RefusedRow - 1, 1);
        return false;
    }
    Page = std::move(checked);
    // "Akceptuj" replaces the label of the previous check, and only that one.
    if (replace && hasLabel_) RemoveAnnotation(store_, label_);
    SteelLabelPlace place;
    place.AnchorItem = Hooks.AnchorItem ? Hooks.AnchorItem() : 0;
    // Without the hook the centre is the point 0, 0.
    const QPoint centre = Hooks.DrawnCentre ? Hooks.DrawnCentre(element_) : QPoint();
    place.X = centre.x();
    place.Y = centre.y();
    place.Scheme = Hooks.Scheme ? Hooks.Scheme() : 1;
    // The label is built from the page just accepted. label_ keeps a copy beside the one in the
    // store, and a later "Akceptuj" passes that copy to RemoveAnnotation.
    label_ = SteelCheckAnnotation(store_, Page, r, element_, place);
    NewWymiaryImage(store_.Annotations) = label_;
    hasLabel_ = true;
    Form13->hide();
    PageView->update();
    if (Hooks.Repaint) Hooks.Repaint();
    return true;
}

// An unchecked page is never written. On a failed write the path and the problem are shown
// together, on two lines.
void TPdf::Print2Click() {
    const int l = store_.Language;
    if (!Page.Checked) {
        ShowError(ReportNotCheckedText(l));
        return;
    }
    QString path, problem;
    if (!WriteNewReportPdf(Page, store_.WorkingFolder, ReportCounter, path, problem, l)) {
        ShowError(path + QStringLiteral("\n") + problem);
        return;
    }
    links_.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                               MessageTitle(MessageKind::Information, l),
                                               ReportWrittenText(path, l), mbOK, l);
}

void TPdf::Plik1Click() {
    close();
}

// Reached from the menu, from the window's own close button and from Withdraw alike, so the
// clean-up lives here. The tag is cleared before the repaint, so the hook already finds no active
// page.
void TPdf::closeEvent(QCloseEvent* event) {
    Form13->hide();
    Page.Tag = 0;
    if (Hooks.Repaint) Hooks.Repaint();
    if (Hooks.ClearPickedItem) Hooks.ClearPickedItem();
    QWidget::closeEvent(event);
}

} // namespace kelta
