#pragma once
// A command never writes over a file it reads: the target of -o (or a file extract would put in
// its folder) is compared with every input by device and inode, so a second name for the same
// file (a link, another spelling of the path) is caught too.

#include <iosfwd>
#include <string>
#include <vector>

namespace orlamo::cli {

// Whether both paths exist and name the same file, links followed.
bool IsSameFile(const std::string& a, const std::string& b);

// When `output` is the same file as one of `inputs`, says so on err and gives true.
bool RefuseOwnInput(const std::string& output, const std::vector<std::string>& inputs,
                    std::ostream& err);

} // namespace orlamo::cli
