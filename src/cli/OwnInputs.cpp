#include "cli/OwnInputs.h"

#include <ostream>

#include <sys/stat.h>

namespace orlamo::cli {

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool RefuseOwnInput(const std::string& output, const std::vector<std::string>& inputs,
                    std::ostream& err) {
    for (const std::string& input : inputs) {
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
