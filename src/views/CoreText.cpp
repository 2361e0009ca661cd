/*
 * Converts between the core's byte strings and QString. Core text is made readable by the core's
 * codec before UTF-8 decoding, edited text returns as raw UTF-8, and paths pass through the file
 * system's encoding and the core's rule for entered paths.
 */
#include "views/CoreText.h"

#include "model/TextCodec.h"

#include <QByteArray>
#include <QFile>

namespace orlamo::views {

QString FromCore(const std::string& text) {
    const std::string readable = text::Readable(text);
    return QString::fromUtf8(readable.data(), static_cast<qsizetype>(readable.size()));
}

std::string ToCore(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string PathToCore(const QString& shown, const std::string& original) {
    const QByteArray bytes = QFile::encodeName(shown);
    return text::StoreEnteredPath(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), original);
}

} // namespace orlamo::views
