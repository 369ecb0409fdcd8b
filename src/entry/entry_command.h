#pragma once
// One undo step per entry command, and the way back when the user cancels.
//
// A command switches undo snapshots off while it works, so that nothing it
// calls takes one, and takes its single snapshot at the end. A Cancel in one
// of its merge or divide offers puts the model back to the snapshot taken
// before the command began: the objects, the header and the register as they
// were (objects made and lines divided in between go, and a new group goes
// with them), while the selection marks, which clicks set without a
// snapshot, come back as they were at the start. Nothing of the cancelled
// command is snapshotted, so "Ponów" never brings it back. The model is
// never rolled back by lowering the object count: lines divided during the
// command would then name objects that no longer exist.
//
// The merge and divide offers ask with five buttons (Yes, No, Cancel, No to
// all, Yes to all); a "to all" answer holds for the rest of the command.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

class EntryCommand {
  public:
    // What it uses of the other windows.
    using Services =
        Uses<ModelFileControls, SchemeListControls, UndoControls, SolidViewServices, MeshServices>;

    // Switches snapshots off and remembers the selection marks. When the
    // history holds no snapshot yet (a new model), the model as it stands is
    // taken as the one to go back to.
    EntryCommand(ModelStore& store, Services nb);
    // Switches snapshots on again, unless Finish or RollBack did.
    ~EntryCommand();
    EntryCommand(const EntryCommand&) = delete;
    EntryCommand& operator=(const EntryCommand&) = delete;

    // The end of a command that changed the model: snapshots on, one
    // snapshot taken.
    void Finish();
    // The end of a cancelled command: the model as before, snapshots on, no
    // snapshot; the mesh follows the restored model.
    void RollBack();

    // The object count when the command began.
    int StartCount() const { return startCount_; }

  private:
    ModelStore& store_;
    Services nb_;
    std::vector<uint8_t> selection_;
    int startCount_ = 0;
    bool ended_ = false;
};

// The answer held across the offers of one command (Yes 6, No 7, Cancel 2,
// No to all 13, Yes to all 14; 0 none yet).
using OfferMemory = int32_t;

enum class OfferAnswer { Accept, Refuse, Cancel };

// Asks one merge or divide offer, unless the memory holds a "to all" answer,
// which then stands without a question. The pressed button is remembered.
OfferAnswer AskOffer(const ModelStore& store, Uses<MessagePresenter> nb, const QString& text,
                     OfferMemory& memory);

} // namespace kelta
