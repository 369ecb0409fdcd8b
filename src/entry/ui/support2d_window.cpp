/*
 * Turns clicks on a panel of picture buttons into supports, hinges and loads, mostly for the
 * object in State.Object. The work on the model is done by free functions such as SupportClick,
 * LoadClick and UstawPrzegub; the handlers here check their result and, if something changed, call
 * KopiaDanych and then repaint. A hinge on an object that is not a point takes two steps, with a
 * question in between that shuts the model window. Deletions end in AfterDelete, which generates
 * the mesh again. The callbacks in Links are optional, each tested before use.
 */
#include "entry/ui/support2d_window.h"
#include "core/language.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

#include "core/edit_clamps.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "core/undo_history.h"

namespace kelta {

namespace {

// Number is both the index into BitBtn and the end of the object name, and the handlers are
// connected by it. The order of the table therefore decides only the place in the grid.
struct ButtonRow {
    int Number;
    const char* Text;
};
// The picture buttons: five supports, three hinges, three loads, three
// deletes, the standard mode and the help.
constexpr ButtonRow Buttons[] = {
    {1, "▲"},  {2, "△"},  {3, "▬"},   {4, "⊏"},   {5, "◉"},   {6, "○"},   {8, "⇔"},  {9, "⇕"},  {13, "q"},
    {14, "M"}, {15, "P"}, {10, "✕▲"}, {11, "✕○"}, {12, "✕P"}, {7, "REJ"}, {16, "?"}, {17, "✕"},
};

} // namespace

TSupport2D::TSupport2D(ModelStore& store, Services nb, QWidget* host) : QFrame(host), store_(store), nb_(nb) {
    setObjectName(QStringLiteral("Support2D"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 3);
    column->setSpacing(2);
    // The frame follows the size its layout asks for, so it grows and shrinks by itself when
    // ShowChoice shows or hides the question row.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Parametry2D"), this);
    caption->setObjectName(QStringLiteral("Caption"));
    CloseButton = new QToolButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setText(QStringLiteral("×"));
    CloseButton->setAutoRaise(true);
    title->addWidget(caption, 1);
    title->addWidget(CloseButton);
    column->addLayout(title);

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // Counts the buttons placed, not the table rows, as button 17 goes elsewhere. After the loop k
    // is 16, so SpeedButton1 lands in row 16 / 6 = 2, column 16 % 6 = 4, and its two columns fill
    // the row of six.
    int k = 0;
    for (const ButtonRow& r : Buttons) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(r.Number));
        b->setText(QString::fromUtf8(r.Text));
        b->setFixedSize(34, 28);
        BitBtn[r.Number] = b;
        if (r.Number == 17) continue; // beside the choice
        grid->addWidget(b, k / 6, k % 6);
        ++k;
    }
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("GRAW"));
    SpeedButton1->setCheckable(true);
    grid->addWidget(SpeedButton1, k / 6, k % 6, 1, 2);
    column->addLayout(grid);
    Edit2 = new QLineEdit(QStringLiteral("10,0"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    column->addWidget(Edit2);

    auto* choice = new QHBoxLayout;
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    choice->addWidget(Label2);
    choice->addWidget(SpeedButton2);
    choice->addWidget(SpeedButton3);
    choice->addWidget(BitBtn[17]);
    column->addLayout(choice);
    // The question about hinge targets stays hidden until HingeButtonClick needs it.
    ShowChoice(false);

    // The button number is captured by value, so each connection keeps its own n after the loop
    // has moved on.
    for (int n = 1; n <= 5; ++n)
        connect(BitBtn[n], &QToolButton::clicked, this, [this, n] { SupportButtonClick(n); });
    for (int n : {6, 8, 9})
        connect(BitBtn[n], &QToolButton::clicked, this, [this, n] { HingeButtonClick(n); });
    for (int n : {13, 14, 15})
        connect(BitBtn[n], &QToolButton::clicked, this, [this, n] { LoadButtonClick(n); });
    connect(BitBtn[10], &QToolButton::clicked, this, [this] { BitBtn10Click(); });
    connect(BitBtn[11], &QToolButton::clicked, this, [this] { BitBtn11Click(); });
    connect(BitBtn[12], &QToolButton::clicked, this, [this] { BitBtn12Click(); });
    connect(BitBtn[7], &QToolButton::clicked, this, [this] {
        if (Links.OpenRegisterSupports) Links.OpenRegisterSupports();
    });
    connect(BitBtn[17], &QToolButton::clicked, this, [this] { BitBtn17Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ChooseHingeTargets(1); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ChooseHingeTargets(2); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(CloseButton, &QToolButton::clicked, this, [this] { FormClose(); });
    // The value stays a number between 0 and 1e20 while it is typed.
    connect(Edit2, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only for typing, so the setText below does not call this handler again.
        // The text is replaced only when the clamp changed it, because setText moves the cursor to
        // the end.
        const EditClamp kept = ClampFloatText(Edit2->text(), 0, 1e20f);
        if (kept.Changed) Edit2->setText(kept.Text);
    });
    FormActivate();
    hide();
}

// Runs at construction and again at each FormShow, so a language changed in between is picked up
// when the panel is next opened.
void TSupport2D::FormActivate() {
    const ModelStore& s = store_;
    const QString support = Tr(s, "Kliknij powtórnie aby obrócić podporę", "Click again to support rotate");
    const QString hinge = Tr(s, "Kliknij powtórnie aby obrócić przegub", "Click again to hinge rotate");
    const QString load = Tr(s, "Kliknij powtórnie aby obrócić obciążenie", "Click again to load rotate");
    for (int n = 1; n <= 5; ++n)
        BitBtn[n]->setToolTip(support);
    for (int n : {6, 8, 9})
        BitBtn[n]->setToolTip(hinge);
    for (int n : {13, 14, 15})
        BitBtn[n]->setToolTip(load);
    SpeedButton1->setToolTip(Tr(s, "Dodaj obciążenie ciężarem własnym", "Add dead load"));
    BitBtn[7]->setToolTip(Tr(s, "Przechodzisz w tryb standardowy - zdefiniuj podporę i przydziel",
                             "Standard mode - define support and attach"));
    Edit2->setToolTip(Tr(s, "Podaj wartość obciążenia", "Give value of load"));
    BitBtn[10]->setToolTip(Tr(s, "Kasuj podporę", "Support delete"));
    BitBtn[11]->setToolTip(Tr(s, "Kasuj przegub", "Hinge delete"));
    BitBtn[12]->setToolTip(Tr(s, "Kasuj obciążenie", "Load delete"));
    // This button has no click handler; its help is the tooltip itself.
    BitBtn[16]->setToolTip(
        s.Language == 1
            ? QStringLiteral("The window is intended for 2D models.\rIn 3D models it can be used too, with "
                             "corrections in the register later.\rA click on an object moves the window and "
                             "adapts it.\rSome buttons turn their support, load or hinge when clicked again.")
            : QStringLiteral("Okno przeznaczone jest dla modeli 2D.\rMożna go używać także w modelach 3D,\r"
                             "z późniejszą korektą w rejestrze.\rKliknięcie na obiekt przesuwa i dostosowuje "
                             "okno.\rNiektóre przyciski obracają podporę, obciążenie lub przegub przy "
                             "kolejnym kliknięciu."));
    Label2->setText(Tr(s, "Zaznaczyłeś linię. Przeguby w:", "You checked the line. Hinges in:"));
    SpeedButton2->setText(Tr(s, "Punktach", "Points"));
    SpeedButton3->setText(Tr(s, "Liniach", "Lines"));
    setWindowTitle(Tr(s, "Parametry2D", "Parameters2D"));
    SpeedButton1->setText(Tr(s, "GRAW", "GRAV"));
    BitBtn[7]->setText(Tr(s, "REJ", "REG"));
    // The caption label is found by its object name, as no member holds it. It copies the window
    // title, so it must come after setWindowTitle.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("Caption"))) caption->setText(windowTitle());
}

void TSupport2D::FormShow() {
    if (Links.CollapseToolWindows) Links.CollapseToolWindows();
    // The counters start afresh and are tied to the object now in State, so clicks made before the
    // panel was opened do not carry over into the first one.
    ZerujLiczniki(0);
    State.CountedObject = State.Object;
    FormActivate();
    // Lets the wheel work at once, even if the pointer has not yet entered the panel.
    ownsWheel_ = true;
    if (Links.SetMode) Links.SetMode(Select);
    show();
    raise();
}

void TSupport2D::FormClose() {
    ShowChoice(false);
    // The panel can be closed while the hinge question is open, and HingeButtonClick has disabled
    // the model window by then. Without this call it would stay disabled.
    if (Links.EnableModelWindow) Links.EnableModelWindow(true);
    if (Links.HideHints) Links.HideHints();
    if (Links.ClearHoverMark) Links.ClearHoverMark();
    // Selection marks live on the objects in the model view and on the elements otherwise, so only
    // the set in use is cleared. Both are numbered from 1, and elements without a mesh record are
    // skipped.
    if (store_.Settings.ModelView) {
        for (int i = 1; i <= store_.Header.N; ++i)
            store_.Obj(i).Selected = 0;
    } else {
        for (int e = 1; e <= store_.Counters.NE; ++e)
            if (store_.HasMeshRecord(e)) store_.Mesh(e).Selected = 0;
    }
    hide();
    if (Links.Repaint) Links.Repaint();
    if (Links.SetTypeFilter) Links.SetTypeFilter(0);
    // Opening the panel set the Select mode; closing it goes to Zoom, not to the mode in use
    // before.
    if (Links.SetMode) Links.SetMode(Zoom);
}

void TSupport2D::ZerujLiczniki(int button) {
    // The kelta:: prefix is needed: inside the class the plain name finds this method and hides
    // the free function. The last argument is true for a 2D model.
    kelta::ZerujLiczniki(State, button, store_.Units.Model3D == 0);
}

// The name is the object name given in the constructor, such as "BitBtn7". A name that matches no
// button has no effect.
void TSupport2D::EnableButton(const QString& name, bool on) {
    if (auto* b = findChild<QToolButton*>(name)) b->setEnabled(on);
}

void TSupport2D::SupportButtonClick(int button) {
    // With any other outcome the handler ends here, so neither KopiaDanych nor a repaint follows a
    // click that made no supports.
    if (SupportClick(store_, nb_, State, button) != QuickOutcome::SupportsMade) return;
    if (Links.ShowSupports) Links.ShowSupports();
    KopiaDanych(store_, nb_);
    if (Links.Repaint) Links.Repaint();
    if (Links.ClearHoverMark) Links.ClearHoverMark();
}

void TSupport2D::LoadButtonClick(int button) {
    LoadChoice choice = Links.Choice ? Links.Choice() : LoadChoice{};
    // The load value always comes from the field of this panel, as text, and replaces the one in
    // the choice.
    choice.Value = Edit2->text();
    if (LoadClick(store_, nb_, State, button, choice) != QuickOutcome::LoadsMade) return;
    if (Links.ShowLoads) Links.ShowLoads();
    KopiaDanych(store_, nb_);
    if (Links.Repaint) Links.Repaint();
    if (Links.ClearHoverMark) Links.ClearHoverMark();
}

// The kind of hinge is stored in State before anything else, because UstawPrzegub gets it from
// there, perhaps only after the question is answered. The two named buttons give 1 and 2, the
// remaining one 3.
void TSupport2D::HingeButtonClick(int button) {
    State.HingeButton = button == MomentHinge ? 1 : button == SlidingHinge ? 2 : 3;
    const int object = State.Object;
    if (object < 1 || object > store_.Header.N) return;
    // For a point there is nothing to ask, so target kind 1 is used directly, the same as the
    // "Points" button gives.
    if (std::as_const(store_).Obj(object).Kind == KindPoint) {
        ChooseHingeTargets(1);
        return;
    }
    // The model window stays disabled until the question ends, through ChooseHingeTargets,
    // BitBtn17Click or FormClose, each of which enables it again. A new way out of the question
    // must do the same.
    if (Links.EnableModelWindow) Links.EnableModelWindow(false);
    ShowChoice(true);
}

// The model window and the row are put back before the hinges are tried, so they are restored even
// when none are made.
void TSupport2D::ChooseHingeTargets(int targetKind) {
    if (Links.EnableModelWindow) Links.EnableModelWindow(true);
    ShowChoice(false);
    if (UstawPrzegub(store_, nb_, State, targetKind) != QuickOutcome::HingesMade) return;
    KopiaDanych(store_, nb_);
    if (Links.Repaint) Links.Repaint();
    if (Links.ClearHoverMark) Links.ClearHoverMark();
}

// Leaves the question without touching the model; the hinge kind stored in State stays until the
// next hinge button.
void TSupport2D::BitBtn17Click() {
    ShowChoice(false);
    if (Links.EnableModelWindow) Links.EnableModelWindow(true);
}

void TSupport2D::SpeedButton1Click() {
    LoadChoice choice = Links.Choice ? Links.Choice() : LoadChoice{};
    // The click has already toggled the button, so isChecked is the state asked for. DeadLoadClick
    // answers with the state that holds, and setChecked shows it, turning the button back if need
    // be. This does not call the handler again, as setChecked emits no clicked signal.
    const DeadLoadResult r = DeadLoadClick(store_, nb_, SpeedButton1->isChecked(), choice);
    SpeedButton1->setChecked(r.Down);
    if (!r.Changed) return;
    if (Links.SetGravity) Links.SetGravity(r.Down);
    KopiaDanych(store_, nb_);
    if (Links.Repaint) Links.Repaint();
}

void TSupport2D::AfterDelete() {
    KopiaDanych(store_, nb_);
    // The mesh is marked stale before it is generated, the element order is set on the new mesh,
    // and the repaint comes after both so that it shows the finished state.
    store_.Settings.MeshStale = 1;
    nb_.Get<MeshServices>().GenerujSiatke(store_);
    nb_.Get<SolidViewServices>().UstawKolejnoscElementow(store_);
    if (Links.Repaint) Links.Repaint();
    if (Links.ClearHoverMark) Links.ClearHoverMark();
}

// Generating the mesh is costly compared with a click, so here and in the two handlers below
// AfterDelete runs only if the delete function returns true.
void TSupport2D::BitBtn10Click() {
    if (DeleteSupports(store_, nb_, State.Object)) AfterDelete();
}

void TSupport2D::BitBtn11Click() {
    if (DeleteHinges(store_, nb_, State.Object)) AfterDelete();
}

void TSupport2D::BitBtn12Click() {
    // Loads are deleted for one scheme: that of the choice if the callback is set, otherwise the
    // current one of the scheme list.
    const int scheme = Links.Choice ? Links.Choice().Scheme : nb_.Get<SchemeListControls>().CurrentScheme();
    if (!DeleteLoads(store_, nb_, State.Object, scheme)) return;
    if (Links.ShowLoads) Links.ShowLoads();
    AfterDelete();
}

void TSupport2D::ShowChoice(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, SpeedButton2, SpeedButton3, BitBtn[17]})
        w->setVisible(shown);
}

void TSupport2D::wheelEvent(QWheelEvent* e) {
    if (!ownsWheel_ || !Links.Wheel) return;
    // Only the direction is passed on, true for a turn with a positive vertical delta; the size of
    // the turn is dropped.
    Links.Wheel(e->angleDelta().y() > 0);
    e->accept();
}

void TSupport2D::enterEvent(QEnterEvent* e) {
    ownsWheel_ = true;
    QFrame::enterEvent(e);
}

} // namespace kelta
