#pragma once
// The set-ups of the command window for the division, split, flip and
// search commands, as the model window's openers hand them to it: captions
// in the current language, the strip's letters, the field shown and its
// range, hint and value.

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

enum CommandNumber : int {
    GroupCommand = 2,
    DeleteCommand = 3,
    DivisionCountCommand = 4,
    SplitCommand = 5,
    FindObjectCommand = 6,
    FindItemCommand = 7,
    FlipCommand = 8,
    AttachCommand = 9,
    DivisionSizeCommand = 10,
    DeleteElementsCommand = 11,
    UngroupCommand = 12,
    PartsCommand = 13,
};

// The set-up of command 4, 5, 6, 7, 8, 10 or 13. spinValue is the count
// field's value now: command 4 turns a value above 32000 into 4; lineCount,
// when above 0, is the division count of the line the context menu was
// opened on, which command 4 shows.
CommandWindowSetup CommandSetup(const ModelStore& store, int command, int spinValue, int lineCount = 0);

} // namespace kelta
