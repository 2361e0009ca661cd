#pragma once
// The first slot of a playlist that could not be played: its wave file is missing (a folder or
// anything else that is not a plain file counts as missing) or refused by the inspector.

#include "model/PlayList.h"

#include <optional>
#include <string>

namespace orlamo {

struct UnplayableSlot {
    int Number = 0;
    bool Missing = true; // false: the file is there but refused
    std::string Refusal; // the inspector's message for a refused file
};

std::optional<UnplayableSlot> FirstUnplayableSlot(const PlayList& list);

} // namespace orlamo
