/*
 * Parses and prints the plain decimals of options. ParseDecimal checks the characters itself and
 * then hands the text to std::from_chars. ReadDecimalOption adds an inclusive range check and a
 * usage message, and DecimalText prints numbers back for messages and JSON.
 */
#include "cli/DecimalOption.h"

#include <charconv>
#include <cmath>

namespace orlamo::cli {

std::optional<double> ParseDecimal(const std::string& text) {
    std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    const std::size_t digitsStart = at;
    std::size_t digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            ++digits;
        else if (text[at] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // This also rejects empty text before text[0] is read below; the 15-digit cap matches the
    // decimal digits a double always keeps.
    if (digits == 0 || digits > 15)
        return std::nullopt;
    // from_chars takes no leading '+'.
    const std::size_t from = text[0] == '+' ? digitsStart : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string ReadDecimalOption(const CommandLine& line, const std::string& option, double low,
                              double high, const std::string& unit, double& value) {
    if (line.Values.count(option) == 0)
        return {};
    const std::string text = line.Value(option);
    const std::optional<double> number = ParseDecimal(text);
    // Both bounds are inclusive: -60 and 0 are valid for --peak, while -60.01 is not.
    if (!number || *number < low || *number > high)
        return option + " takes a number from " + DecimalText(low) + " to " + DecimalText(high) +
               " (" + unit + "), not '" + text + "'";
    value = *number;
    return {};
}

std::string DecimalText(double value) {
    if (!std::isfinite(value))
        return "null";
    // Whole numbers below 10^15 print with every digit and no point, so 16000.0 prints as "16000";
    // anything else gets six significant digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value)); // counts keep every digit
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (error != std::errc())
        return "null";
    return std::string(buffer, end);
}

} // namespace orlamo::cli
