#pragma once
// Options that take a decimal number, such as "--peak -1.5" or "--max-silence 300".

#include "cli/CommandLine.h"

#include <optional>
#include <string>

namespace orlamo::cli {

// A plain decimal ("-1", "+2.5", "300", "0.25"); nothing for any other text (exponents, "inf",
// "nan", blanks, a bare sign or point).
std::optional<double> ParseDecimal(const std::string& text);

// When `option` was given, sets `value` from it. Empty when the option is absent or valid, else
// the problem: "--peak takes a number from -60 to 0 (dBFS), not 'x'".
std::string ReadDecimalOption(const CommandLine& line, const std::string& option, double low,
                              double high, const std::string& unit, double& value);

// A number as short as it reads well: "-1", "16000", "-16.2346" (six digits), "0.5"; "null" for
// an infinity or NaN, as JSON has no such numbers.
std::string DecimalText(double value);

} // namespace orlamo::cli
