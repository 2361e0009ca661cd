#pragma once
// What a person chose in the conversion dialog, kept as one value so that it can be applied to a
// single file or to every file of a batch alike: the format to convert to and the fixes on the
// way (DC offset, trimmed silence, normalised level). A converted copy goes into a folder under a
// name of its own; the original is only read.

#include "convert/WaveConvert.h"

#include <functional>
#include <string>

namespace orlamo {

struct ConversionChoice {
    // The rate index (0 to 9) every file goes to; -1: each file to its own proposed target.
    int RateIndex = -1;
    SoundFixes Fixes;

    // The rate index a file that ProposedTarget described goes to.
    int RateIndexFor(const ConversionTarget& source) const {
        return RateIndex >= 0 ? RateIndex : source.RateIndex;
    }
};

// Whether a file name (no folder) is taken besides the files the folder holds (e.g. by a voice of
// the bin the copy is for).
using NameTaken = std::function<bool(const std::string& fileName)>;

// A free path in `folder` for the copy of `source` at `rateIndex`: "<stem>-<rate>.wav", then
// "<stem>-<rate>-2.wav", "-3", ... past the names the folder holds or `taken` refuses.
std::string ConvertedCopyPath(const std::string& folder, const std::string& source, int rateIndex,
                              const NameTaken& taken = {});

struct ConvertedCopy {
    ConversionTarget Source; // what the source is (Ok false: it cannot be converted)
    ConversionResult Result; // Ok when the copy was written
    std::string Path;        // the copy's path, when written
};

// Converts `source` into a new file of `folder` (made when missing) as `choice` says. On failure
// nothing is written and Result.Message says why.
ConvertedCopy ConvertIntoFolder(const std::string& source, const std::string& folder,
                                const ConversionChoice& choice, const NameTaken& taken = {});

} // namespace orlamo
