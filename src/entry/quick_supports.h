#pragma once
// Supports, hinges and loads of a picked object entered by single clicks
// (the quick 2D window): each picture button appends a ready-made register
// entry and attaches it to the selected objects; clicking it again turns
// what it made through a fixed cycle of directions. The window keeps the
// counters and what it made; the logic here changes the store.

#include <QString>
#include <array>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// The picture buttons by their numbers: supports 1..5, hinges 6, 8, 9,
// distributed load 13, moment 14, force 15.
enum QuickButton : int {
    FixedSupport = 1,
    SlidingSupport = 2,
    ClampedSupport = 3,
    GuidedSupport = 4,
    RotationSupport = 5,
    MomentHinge = 6,
    SlidingHinge = 8,
    CrossHinge = 9,
    DistributedLoad = 13,
    MomentLoad = 14,
    ForceLoad = 15,
};

struct QuickSupportState {
    int Object = 0;                 // the picked object the window works on (its tag)
    std::array<int, 16> Counters{}; // the click counter of each picture button, by number
    int HingeButton = 0;            // the hinge button waiting for the line-hinge choice (1..3)
    // The load entry the window appended last, with its kind and object:
    // later clicks turn that entry only while it is still the same one.
    int MadeEntry = 0;
    int MadeKind = 0;
    int MadeObject = 0;
    QString MadeName;
    int CountedObject = 0; // the object the counters count for
};

// The start value of a button's counter: the distributed load 5 and the
// force 3 in a 2D model, every other 0.
int CounterStart(int button, bool model2D);
// Every counter to its start except the one of button (0: all).
void ZerujLiczniki(QuickSupportState& state, int button, bool model2D);

// What a click needs of the model window: the current load scheme (its
// number and name), the category chosen for it, and the window's value.
struct LoadChoice {
    int Scheme = 0;
    QString SchemeName;
    QString Category;
    QString Value = QStringLiteral("10,0");
};

// What a click did, for the window to finish it.
enum class QuickOutcome {
    Nothing,      // no picked object, or refused silently
    Refused,      // a message was shown; nothing changed
    SupportsMade, // press "Pokaż podpory", snapshot, repaint
    LoadsMade,    // press "Pokaż obciążenia", snapshot, repaint
    HingesMade,   // snapshot, repaint
};

// A support button (1..5): the picked object's rigid supports go, a new one
// of the button's cycle is attached to the selected objects.
QuickOutcome SupportClick(ModelStore& store, Uses<RegisterWindowLink, MessagePresenter> nb,
                          QuickSupportState& state, int button);
// A load button (13, 14, 15) for the current scheme.
QuickOutcome LoadClick(ModelStore& store, Uses<MessagePresenter> nb, QuickSupportState& state, int button,
                       const LoadChoice& choice);
// "GRAW" pressed (down) or released: returns the state the button takes
// (down only while a dead load entry was made or stays); refused tells
// whether anything but the button changed.
struct DeadLoadResult {
    bool Down = false;
    bool Changed = false; // the "+GRAV" twin follows, a snapshot and a repaint
};
DeadLoadResult DeadLoadClick(ModelStore& store, Uses<RegisterWindowLink, MessagePresenter> nb, bool down,
                             const LoadChoice& choice);
// UstawPrzegub: hinges of the hinge button waiting in the state for every
// selected object, at its own points (targetKind 1) or its own line (2).
QuickOutcome UstawPrzegub(ModelStore& store, Uses<MessagePresenter> nb, QuickSupportState& state,
                          int targetKind);

// KasujPS: removes the entries of register group (and kind, unless 0) of
// the picked object from the selected objects; an entry no unselected
// object holds is deleted from the register. Loads count only in scheme.
void KasujPS(ModelStore& store, Uses<RegisterWindowLink> nb, int object, int group, int kind, int scheme);
// The three delete buttons: supports, hinges (of a point: every hinge entry
// naming it), loads of the scheme. False without a picked object.
bool DeleteSupports(ModelStore& store, Uses<RegisterWindowLink> nb, int object);
bool DeleteHinges(ModelStore& store, Uses<RegisterWindowLink> nb, int object);
bool DeleteLoads(ModelStore& store, Uses<RegisterWindowLink> nb, int object, int scheme);

} // namespace kelta
