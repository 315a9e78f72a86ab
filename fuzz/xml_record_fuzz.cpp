// libFuzzer harness for the XML record reader. Whatever the bytes, the reader must return or
// refuse with a reason, without reading out of bounds; what it accepts must survive a trip
// through the writer: written, read again to the same values, and written again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/xml_record.hpp"

namespace {

using engine::serial::XmlKind;
using engine::serial::XmlRecordShape;
using engine::serial::XmlValue;

// The game's save record, and one field of every other kind.
const XmlRecordShape& Shape() {
    static const XmlRecordShape shape{"Datos",
                                      {{"score", XmlKind::Int32},
                                       {"diamond", XmlKind::Int32},
                                       {"buyPlayers", XmlKind::BoolList},
                                       {"sound", XmlKind::Bool},
                                       {"music", XmlKind::Bool},
                                       {"ratio", XmlKind::Float},
                                       {"name", XmlKind::String},
                                       {"counts", XmlKind::Int32List},
                                       {"ratios", XmlKind::FloatList},
                                       {"names", XmlKind::StringList}}};
    return shape;
}

// Two lists of values are the same when they write the same text, so a NaN equals itself.
std::string Text(const std::vector<XmlValue>& values) {
    return engine::serial::WriteXmlRecord(Shape(), values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto read = engine::serial::ReadXmlRecord(Shape(), bytes, error);
    if (!read) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (read->size() != Shape().fields.size()) std::abort();
    // A field the document left out is written as its empty value.
    std::vector<XmlValue> values;
    for (std::size_t i = 0; i < read->size(); ++i) {
        if ((*read)[i]) {
            values.push_back(*(*read)[i]);
            continue;
        }
        switch (Shape().fields[i].kind) {
            case XmlKind::Int32:
                values.emplace_back(std::int32_t{0});
                break;
            case XmlKind::Bool:
                values.emplace_back(false);
                break;
            case XmlKind::Float:
                values.emplace_back(0.0f);
                break;
            case XmlKind::String:
                values.emplace_back(std::string());
                break;
            case XmlKind::Int32List:
                values.emplace_back(std::vector<std::int32_t>{});
                break;
            case XmlKind::BoolList:
                values.emplace_back(std::vector<bool>{});
                break;
            case XmlKind::FloatList:
                values.emplace_back(std::vector<float>{});
                break;
            case XmlKind::StringList:
                values.emplace_back(std::vector<std::string>{});
                break;
        }
    }
    const std::string written = Text(values);
    auto again = engine::serial::ReadXmlRecord(Shape(), written, error);
    if (!again) std::abort();
    std::vector<XmlValue> reread;
    for (auto& v : *again) {
        if (!v) std::abort();
        reread.push_back(*v);
    }
    if (Text(reread) != written) std::abort();
    return 0;
}
