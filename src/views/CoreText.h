#pragma once
// Where the core's 8-bit texts meet Qt's strings. Texts are shown readably whatever their
// encoding (UTF-8 as it is, anything else as Windows-1252) and come back as UTF-8, which the
// editing session stores in the file's own encoding. Paths come back as the file system's bytes,
// or as the very bytes that were shown when the field still reads the same.

#include <QString>
#include <string>

namespace orlamo::views {

QString FromCore(const std::string& text);
std::string ToCore(const QString& text);
// The bytes of the file `shown` names: `original` when `shown` is how `original` reads.
std::string PathToCore(const QString& shown, const std::string& original);

} // namespace orlamo::views
