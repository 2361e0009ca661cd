// Texts the user enters, turned into the bytes the archive or playlist file keeps: a field left as
// shown keeps its bytes, a typed one takes the file's encoding, and one the encoding cannot hold
// is refused with a message. The port hands entries over as UTF-8, as the dialogs showed them.

#include "session/EditorSession.h"

namespace orlamo {

namespace {
void SeeVoice(text::EncodingGuess& guess, const WAVE_DPTR& voice) {
    guess.See(voice.VoiceName);
    guess.See(voice.Descripition);
}
} // namespace

text::Encoding EditorSession::ArchiveEncoding() const {
    text::EncodingGuess guess;
    guess.See(Lib.ArchiveName());
    for (int bin = 0; bin < Lib.BinCount(); ++bin) {
        guess.See(Lib.BinAt(bin).Name);
        for (const WAVE_DPTR& voice : Lib.BinAt(bin).Voices)
            SeeVoice(guess, voice);
    }
    return guess.Result();
}

text::Encoding EditorSession::PlayListEncoding() const {
    text::EncodingGuess guess;
    if (List) {
        guess.See(List->Name);
        for (const WAVE_DPTR& slot : List->AllSlots())
            SeeVoice(guess, slot);
    }
    return guess.Result();
}

std::optional<std::string> EditorSession::EnteredText(const std::string& entered,
                                                      const std::string& original,
                                                      text::Encoding encoding) {
    std::optional<std::string> stored = text::StoreEntered(entered, original, encoding);
    if (!stored)
        ShowWarning("\"" + entered +
                    "\" cannot be stored: this file keeps its texts in Windows-1252, which has "
                    "no character for some of it. Nothing was changed.");
    return stored;
}

std::optional<VoiceEntry> EditorSession::EnteredVoice(const VoiceEntry& entered,
                                                      const VoiceEntry& shown,
                                                      text::Encoding encoding) {
    const std::optional<std::string> name =
        EnteredText(entered.VoiceName, shown.VoiceName, encoding);
    if (!name)
        return std::nullopt;
    const std::optional<std::string> description =
        EnteredText(entered.Descripition, shown.Descripition, encoding);
    if (!description)
        return std::nullopt;
    return VoiceEntry{text::StoreEnteredPath(entered.Location, shown.Location), *name, *description,
                      entered.ConvertedCopy};
}

} // namespace orlamo
