// The model window's editing commands: the set-ups of the group tool window
// and of the copy and move window, the immediate deletion, flip and merge,
// the distance mode, the group list and the recent models of the
// application menu; with their ribbon and toolbar buttons.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/command_setups.h"
#include "editor/editor_commands.h"
#include "editor/ribbon_settings.h"
#include "editor/ui/model_window.h"
#include "view/model_drawing.h"

namespace kelta {

// Connects the ribbon, application menu and toolbar controls to their handlers. Most handlers only
// name a trigger and leave the work to RunGroupSetup; copy and move go through RunCopySetup in the
// same way. SpeedButton38 to SpeedButton41 and the members of frame_ are used here but not created
// here, so they must exist before this runs.
void TForm2::BuildEditCommands() {
    // Finds the ribbon button, connects its click and returns it for callers that keep the
    // pointer. The pointer type admits only handlers without parameters, so PodzialLinii1, which
    // takes a target, is connected through a lambda further down.
    auto button = [this](RibbonName name, void (TForm2::*handler)()) {
        QToolButton* b = RibbonControl<QToolButton>(name);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    // The group commands on "Edycja" for the model and on "Widok" for the
    // mesh and the results; twins are two controls.
    Grupuj2 = button(Ribbon::Grupuj2, &TForm2::Grupuj2Click);
    Grupuj2Widok = button(Ribbon::Grupuj2Widok, &TForm2::Grupuj2Click);
    Odgrupuj1 = button(Ribbon::Odgrupuj1, &TForm2::Odgrupuj1Click);
    EdytujGrupe = button(Ribbon::EdytujGrupe, &TForm2::PokazgrupeModelu);
    EdytujGrupeWidok = button(Ribbon::EdytujGrupeWidok, &TForm2::PokazgrupeModelu);
    SpeedButton69 = button(Ribbon::SpeedButton69, &TForm2::PrzydzielElementy);

    editCommands_.Delete = button(Ribbon::SpeedButton9, &TForm2::SpeedButton9Click);
    editCommands_.CopyMove = button(Ribbon::SpeedButton2, &TForm2::SpeedButton2Click);
    Flip1 = button(Ribbon::Flip1, &TForm2::Flip1Click);
    Flip1Widok = button(Ribbon::Flip1Widok, &TForm2::Flip1Click);
    editCommands_.Search = button(Ribbon::SpeedButton18, &TForm2::Wyszukaj1Click);
    SpeedButton18Widok = button(Ribbon::SpeedButton18Widok, &TForm2::Wyszukaj1Click);
    // The divisions of "Modyfikuj".
    connect(RibbonControl<QToolButton>(Ribbon::PodzialLinii1), &QToolButton::clicked, this,
            [this] { PodzialLinii1(); });
    button(Ribbon::przezRozmiar2, &TForm2::przezRozmiar2Click);
    button(Ribbon::Dziellinie1, &TForm2::Dziellinie1Click);
    button(Ribbon::NaCzesci1, &TForm2::NaCzesci1Click);
    SpeedButton33 = button(Ribbon::SpeedButton33, &TForm2::Odleglosc1Click);
    SpeedButton33Widok = button(Ribbon::SpeedButton33Widok, &TForm2::Odleglosc1Click);
    // "Scal model" is the action "Scalaj" of the application menu on the
    // ribbon: it is enabled and disabled with it.
    Scalaj1 = RibbonControl<QToolButton>(Ribbon::Scalaj1);
    connect(frame_.Merge, &QAction::triggered, this, &TForm2::Scalaj1Click);
    // The button copies the action's enabled state only when the action emits changed, so the two
    // can differ until the first change. The test keeps a click from merging while the action is
    // disabled.
    connect(Scalaj1, &QToolButton::clicked, this, [this] {
        if (frame_.Merge->isEnabled()) Scalaj1Click();
    });
    // QAction::changed also fires for other properties such as the text; setting the same enabled
    // state again does nothing.
    connect(frame_.Merge, &QAction::changed, Scalaj1,
            [this] { Scalaj1->setEnabled(frame_.Merge->isEnabled()); });

    // The group part of the scheme and group toolbar.
    connect(SpeedButton38, &QToolButton::clicked, this, &TForm2::Grupuj2Click);
    connect(SpeedButton39, &QToolButton::clicked, this, &TForm2::Odgrupuj1Click);
    connect(SpeedButton40, &QToolButton::clicked, this, &TForm2::SpeedButton40Click);
    connect(SpeedButton41, &QToolButton::clicked, this, &TForm2::SpeedButton41Click);

    // The recent models of the application menu close this window first.
    for (int k = 0; k < 4; ++k)
        connect(frame_.RecentItems[size_t(k)], &QAction::triggered, this,
                [this, k] { RecentExecute(k + 1); });
}

// --- the group tool window -------------------------------------------------------

void TForm2::RunGroupSetup(int trigger, int target) {
    // The inputs are a snapshot of the window, the settings and the target. GroupSetup decides
    // from them alone, and the rest of the method carries out its answer.
    GroupSetupInputs in;
    in.Code = nb_.Get<GroupWindowControls>().GroupWindowCommand();
    in.SpinValue = nb_.Get<GroupWindowControls>().GroupWindowSpinValue();
    in.ModelShown = store_.Settings.ModelView != 0;
    in.MeshButtonDown = modelCommands_.Mesh->isChecked();
    in.ResultsLoaded = store_.ResultsLoaded != 0;
    // ObjectTarget gives 0 when there is no usable object. The next test then skips the record,
    // and TargetDivisions keeps its default, as it does for a target that is not a line.
    in.Target = ObjectTarget(store_, target);
    if (in.Target && std::as_const(store_).Obj(in.Target).Kind == KindLine)
        in.TargetDivisions = uint16_t(std::as_const(store_).Obj(in.Target).Divisions);
    in.MaxElementSize = store_.Settings.MaxElementSize;
    in.Precision = store_.Options.DigitsPrecision;
    const std::optional<GroupWindowSetup> s = GroupSetup(GroupTrigger(trigger), in);
    // No set-up means the command does not apply now. Leaving before the first change keeps the
    // filter, the open windows and the picked object as they were.
    if (!s) return;

    form1_.WsunInneOkna();
    // The window copies the filter as it opens.
    if (s->ObjectFilter) editCommands_.ObjectType->setCurrentIndex(*s->ObjectFilter);
    // When this turns the box on, its toggled signal runs CheckBox12Click, which draws the
    // orientation marks. A box already ticked emits nothing, so nothing is drawn again.
    if (s->TickOrientation) numbering_.Labels[size_t(LabelLayer::Orientation)]->setChecked(true);
    nb_.Get<GroupWindowControls>().SetUpGroupWindow(*s);
    if (s->DrawDivisions && DivisionCountsHook) DivisionCountsHook();
    if (s->ShownBeforeOpen) nb_.Get<GroupWindowControls>().ShowGroupWindow();
    // The panel click is sent only while the tag of window 7 is 0, so a window with another tag is
    // not clicked a second time.
    if (nb_.Get<ToolWindowControls>().ToolWindowTag(7) == 0)
        nb_.Get<ToolWindowControls>().ToolWindowPanel3Click(7);
    // The optional is tested for presence, not value, so a spin value of 0 is still written. The
    // same holds for filter index 0 above.
    if (s->SpinAfterOpen) nb_.Get<GroupWindowControls>().SetGroupWindowSpinValue(*s->SpinAfterOpen);
    if (s->ClearPickedItem) Mouse.PickedItem = 0;
    if (s->DrawDivisions && FormPaintHook) FormPaintHook();
}

// Carries the right-clicked object over to a command that works on the filter and the selection.
// The object's Kind is used directly as the combo box index, so the entries must stay in the order
// of the kinds. The object is added to the selection without clearing other marks; with no valid
// target nothing changes and the command still runs.
void TForm2::ApplyPopupTarget(int target) {
    target = ObjectTarget(store_, target);
    if (!target) return;
    editCommands_.ObjectType->setCurrentIndex(std::as_const(store_).Obj(target).Kind);
    store_.Obj(target).Selected = 1;
}

void TForm2::Grupuj2Click() {
    RunGroupSetup(int(GroupTrigger::Grupuj));
}

// RunGroupSetup gets no target from Grupuj2Click, so the filter and the Selected mark must be set
// first.
void TForm2::Grupuj3Click(int target) {
    ApplyPopupTarget(target);
    Grupuj2Click();
}

void TForm2::Odgrupuj1Click() {
    RunGroupSetup(int(GroupTrigger::Odgrupuj));
}

void TForm2::PrzydzielElementy() {
    RunGroupSetup(int(GroupTrigger::Przydziel));
}

void TForm2::Przydziel1Click(int target) {
    ApplyPopupTarget(target);
    PrzydzielElementy();
}

// In the model view the command deals with model objects, otherwise with mesh elements; each has
// its own trigger.
void TForm2::SpeedButton9Click() {
    if (store_.Settings.ModelView)
        Usu1Click();
    else
        Usuelementy1Click();
}

void TForm2::Usu1Click() {
    RunGroupSetup(int(GroupTrigger::Usun));
}

void TForm2::Usuelementy1Click() {
    RunGroupSetup(int(GroupTrigger::UsunElementy));
}

// The free function reaches the filter box and the deletion set-up only through these hooks. They
// capture this and are passed for the one call.
void TForm2::Usu2Click(int target) {
    DeleteHooks h;
    h.ObjectFilter = [this] { return editCommands_.ObjectType->currentIndex(); };
    h.SetObjectFilter = [this](int item) { editCommands_.ObjectType->setCurrentIndex(item); };
    h.DeleteSetup = [this] { Usu1Click(); };
    // The kelta:: prefix is needed: without it the name would find this member instead of the free
    // function.
    kelta::Usu2Click(store_, nb_, target, h);
}

// Unlike the other triggers, this one hands the target on to RunGroupSetup, which reads a line's
// present number of divisions from it.
void TForm2::PodzialLinii1(int target) {
    RunGroupSetup(int(GroupTrigger::PodzialLinii), target);
}

void TForm2::przezRozmiar2Click() {
    RunGroupSetup(int(GroupTrigger::PrzezRozmiar));
}

void TForm2::Dziellinie1Click() {
    RunGroupSetup(int(GroupTrigger::DzielLinie));
}

void TForm2::NaCzesci1Click() {
    RunGroupSetup(int(GroupTrigger::NaCzesci));
}

void TForm2::Flip1Click() {
    RunGroupSetup(int(GroupTrigger::Flip));
}

void TForm2::Wyszukaj1Click() {
    RunGroupSetup(int(GroupTrigger::Wyszukaj));
}

// --- the copy and move window ------------------------------------------------------

void TForm2::RunCopySetup(bool move) {
    // The last argument tells CopySetup whether window 6 already has a nonzero tag, the same tag
    // tested below before the panel click.
    const CopyWindowSetup s = CopySetup(store_, move, nb_.Get<ToolWindowControls>().ToolWindowTag(6) != 0);
    if (s.StopIdleHint) Timer2->stop();
    if (s.CollapseToolWindows) form1_.WsunInneOkna();
    if (s.Hints) {
        const auto& h = *s.Hints;
        const int l = store_.Language;
        form1_.UstawFiszka(h[0].In(l), h[1].In(l), h[2].In(l), h[3].In(l));
    }
    // Stands before the FillAndOpen test, so the window's fields receive the set-up even when the
    // window is not to be opened.
    nb_.Get<ObjectWindowFields>().SetUpCopyWindow(s);
    if (!s.FillAndOpen) return;
    if (s.Repaint) Repaint();
    if (nb_.Get<ToolWindowControls>().ToolWindowTag(6) == 0)
        nb_.Get<ToolWindowControls>().ToolWindowPanel3Click(6);
    Mouse.PickedItem = 0;
    if (move)
        nb_.Get<ObjectWindowFields>().FocusMoveButton();
    else
        nb_.Get<ToolWindowControls>().BringToolWindowToFront(6);
}

// The ribbon command resets the filter to its first entry, while Kopiuj2Click sets it to the kind
// of the clicked object. Outside the model view it does nothing.
void TForm2::SpeedButton2Click() {
    if (!store_.Settings.ModelView) return;
    editCommands_.ObjectType->setCurrentIndex(0);
    KopiujGrupy();
}

void TForm2::Kopiuj2Click(int target) {
    ApplyPopupTarget(target);
    KopiujGrupy();
}

void TForm2::KopiujGrupy() {
    RunCopySetup(false);
}

void TForm2::Przesu2Click(int target) {
    ApplyPopupTarget(target);
    Przesu1Click();
}

void TForm2::Przesu1Click() {
    RunCopySetup(true);
}

void TForm2::PokazgrupeModelu() {
    QStringList names;
    std::vector<bool> checked;
    // Both lists grow together, so names[i] and checked[i] describe the same group.
    for (const GroupListItem& item : GroupListItems(store_)) {
        names << item.Name;
        checked.push_back(item.Checked);
    }
    nb_.Get<GroupWindowControls>().ShowGroupList(names, checked, QPoint(150, 100));
}

// --- at once ------------------------------------------------------------------------

void TForm2::Flipline1Click(int target) {
    kelta::Flipline1Click(store_, nb_, target, FormPaintHook);
}

void TForm2::Scalaj1Click() {
    kelta::Scalaj1Click(store_, nb_, MergeHooks{MarkNodesHook});
}

void TForm2::Odleglosc1Click() {
    form1_.ZamknijInneOkna();
    form1_.UstawTryb(PokazOdl);
    store_.Header.PickFieldIndexLine = 0; // no point picked yet
    nb_.Get<DimensionControls>().ShowDimensionBar(DistanceCaption().In(store_.Language));
}

// k counts from 1: the menu entry with index 2 arrives as 3. Values outside 1 to 4 return before
// the window is asked to close.
void TForm2::RecentExecute(int k) {
    if (k < 1 || k > 4) return;
    // The close may ask to save a changed model; a refused close opens nothing.
    if (!close()) return;
    form1_.RecentClick(k);
}

} // namespace kelta
