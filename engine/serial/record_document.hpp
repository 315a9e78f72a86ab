#pragma once
// A save document that holds one XML record (xml_record.hpp): how the games that keep one write
// it and read it back. The game names the file, makes the text and parses it; this keeps what
// must hold for every such game: a save never leaves half a document, and a document that
// cannot be read is moved aside, never written over, so what it held can still be recovered.
#include <functional>
#include <string>
#include <string_view>

namespace engine::serial {

struct RecordDocument {
    std::string path;
    // Starts the app log's lines about this document ("runner", "elevator").
    std::string owner;
    // Whether a document's text parses, keeping nothing: a save never replaces one that does not.
    std::function<bool(const std::string& text)> readable;
};

// Replaces the document with the text, atomically. A document there that cannot be read is moved
// aside first, or, where it cannot be, kept and this save skipped. False, with a log line, when
// it was not written.
bool SaveRecordDocument(const RecordDocument& document, const std::string& text);

// Reads the document into the caller's record through `read`, which is given the text and sets
// the record only when it returns true (else it says why in its second argument). No document:
// true, nothing read. A document that cannot be read whole or parsed: an error line, the
// document moved aside, and false, the record left as it was.
bool LoadRecordDocument(const RecordDocument& document,
                        const std::function<bool(std::string_view text, std::string& error)>& read);

}  // namespace engine::serial
