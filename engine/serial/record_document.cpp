/*
 * Passes a game's text to the atomic file helpers and its parser, turning their failures into log
 * lines under the owner's name.
 */
#include "engine/serial/record_document.hpp"

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/serial/xml_record.hpp"

namespace engine::serial {

bool SaveRecordDocument(const RecordDocument& document, const std::string& text) {
    // The readable check judges the document already at the path; the new text is not parsed here.
    if (SaveOverReadable(document.path, text, {kMaxXmlRecordBytes, document.readable})) return true;
    log::Error("{}: could not save the game to {}", document.owner, document.path);
    return false;
}

bool LoadRecordDocument(const RecordDocument& document,
                        const std::function<bool(std::string_view text, std::string& error)>& read) {
    // True therefore doesn't prove that a record was loaded.
    if (!FileExists(document.path)) return true;
    // One byte more than a record may take, so an oversized document reads as oversized.
    const auto text = ReadFile(document.path, kMaxXmlRecordBytes + 1);
    // This reason stands when ReadFile gives nothing, because read is then never called to supply
    // its own.
    std::string error = "it could not be read whole";
    if (text && read(*text, error)) return true;
    log::Error(
        "{}: the saved game {} is unreadable ({}); the game goes on with what it had "
        "and the file is moved aside",
        document.owner, document.path, error);
    MoveAside(document.path);
    return false;
}

}  // namespace engine::serial
