/*
 * Wraps ProposedTarget and ConvertWave as the two callbacks the import session calls. The proposer
 * gives -1 for a file that cannot be converted, and the converter gives an empty string when the
 * copy was written.
 */
#include "convert/ImportConversion.h"

#include "convert/WaveConvert.h"

namespace orlamo {

ConversionProposer ImportConversionProposer() {
    return [](const std::string& path) {
        const ConversionTarget target = ProposedTarget(path);
        return target.Ok ? target.RateIndex : -1;
    };
}

WaveConverter ImportWaveConverter() {
    return [](const std::string& input, const std::string& output, int rateIndex) {
        const ConversionResult result = ConvertWave(input, output, rateIndex);
        return result.Ok ? std::string() : result.Message;
    };
}

} // namespace orlamo
