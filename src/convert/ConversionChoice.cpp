/*
 * Makes a converted copy of a wave inside a folder. ConvertIntoFolder describes the source with
 * ProposedTarget, picks the rate index from the choice, makes the folder when it is missing, asks
 * ConvertedCopyPath for a free name, then hands the work to ConvertWave. Path is set only when the
 * conversion succeeds, and each early return leaves Result.Message saying why.
 */
#include "convert/ConversionChoice.h"

#include "formats/WaveInspector.h"

#include <filesystem>

namespace orlamo {

std::string ConvertedCopyPath(const std::string& folder, const std::string& source, int rateIndex,
                              const NameTaken& taken) {
    const std::filesystem::path target(folder);
    const std::string stem = std::filesystem::path(source).stem().string() + "-" +
                             std::to_string(WaveRateTable.at(static_cast<std::size_t>(rateIndex)));
    const auto isTaken = [&](const std::string& name) {
        std::error_code error;
        // A failed existence test counts as a free name, unless the taken callback claims it.
        return std::filesystem::exists(target / name, error) || (taken && taken(name));
    };
    std::string name = stem + ".wav";
    // When "hello-16000.wav" is taken, the next name tried is "hello-16000-2.wav", then "-3", and
    // so on.
    for (int number = 2; isTaken(name); ++number)
        name = stem + "-" + std::to_string(number) + ".wav";
    return (target / name).string();
}

ConvertedCopy ConvertIntoFolder(const std::string& source, const std::string& folder,
                                const ConversionChoice& choice, const NameTaken& taken) {
    ConvertedCopy copy;
    copy.Source = ProposedTarget(source);
    if (!copy.Source.Ok) {
        copy.Result.Message = copy.Source.Message;
        return copy;
    }
    const int rateIndex = choice.RateIndexFor(copy.Source);
    // A bits value of 0 marks a rate index that does not exist. This is checked before
    // ConvertedCopyPath, whose table lookup would throw on such an index.
    if (RateIndexBits(rateIndex) == 0) {
        copy.Result.Message = "Rate index " + std::to_string(rateIndex) + " does not exist";
        return copy;
    }
    std::error_code error;
    // The folder is made only when it is not already a directory, and create_directories reports
    // failure through its result and the error code.
    if (!std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error)) {
        copy.Result.Message = "the folder " + folder + " cannot be made";
        return copy;
    }
    const std::string path = ConvertedCopyPath(folder, source, rateIndex, taken);
    copy.Result = ConvertWave(source, path, rateIndex, choice.Fixes);
    if (copy.Result.Ok)
        copy.Path = path;
    return copy;
}

} // namespace orlamo
