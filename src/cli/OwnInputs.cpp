/*
 * Checks a command's output path against each of its inputs with the platform's same-file test. On
 * a match it writes one refusal line to err and gives true, and the caller then stops before
 * writing.
 */
#include "cli/OwnInputs.h"

#include "platform/Platform.h"

#include <ostream>

namespace orlamo::cli {

bool IsSameFile(const std::string& a, const std::string& b) {
    return platform::SameExistingFile(a, b);
}

bool RefuseOwnInput(const std::string& output, const std::vector<std::string>& inputs,
                    std::ostream& err) {
    for (const std::string& input : inputs) {
        // Empty inputs are skipped, so an option left unset (an empty path) never counts as a
        // match.
        if (input.empty() || !IsSameFile(output, input))
            continue;
        if (input == output)
            err << "orlamo-cli: " << output << " is read by this command and cannot be its output";
        else
            err << "orlamo-cli: " << output << " would replace " << input
                << ", which this command reads";
        err << "; nothing was written\n";
        return true;
    }
    return false;
}

} // namespace orlamo::cli
