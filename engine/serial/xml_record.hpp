#pragma once
// Plain records as XML documents, in the layout the usual serializer of public-field classes
// writes: an XML declaration, one root element carrying the XML Schema and XML Schema-instance
// namespace declarations, and inside it one element per field in field order, named like the
// field. A list field holds one element per entry, named after the entry type ("int",
// "boolean", "float", "string").
//
//   struct Best { std::int32_t score = 0; std::vector<bool> owned{false, false}; bool music = true; };
//   const auto format = XmlRecordFormat<Best>("Datos")
//                           .Field("score", &Best::score)
//                           .Field("owned", &Best::owned)
//                           .Field("music", &Best::music);
//   std::string text = format.Write(best);
//   Best loaded;                                  // a new record: what a missing element keeps
//   if (!format.Read(text, loaded, error)) ...    // loaded untouched, error says why
//
// The reader is strict and bounded. It takes the documents the writer makes and the spellings
// such a serializer accepts besides: a byte-order mark, CRLF line ends, any namespace
// declarations, comments, fields in any order, elements it does not know (skipped), fields left
// out (the record keeps its value) and lists of any length (the length of the list read). It
// refuses everything else: text that is not well-formed XML, a document type declaration, a
// root of another name or namespace, text outside the field elements, a value that does not
// parse as its field's type, and documents larger than kMaxXmlRecordBytes.
//
// This file depends on the standard library only (pugixml behind the .cpp), so the fuzz harness
// can build it alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::serial {

enum class XmlKind { Int32, Bool, Float, String, Int32List, BoolList, FloatList, StringList };

using XmlValue = std::variant<std::int32_t, bool, float, std::string, std::vector<std::int32_t>,
                              std::vector<bool>, std::vector<float>, std::vector<std::string>>;

struct XmlField {
    std::string name;
    XmlKind kind = XmlKind::Int32;
};

// What a record looks like: the root element's name and the fields in order.
struct XmlRecordShape {
    std::string root;
    std::vector<XmlField> fields;
};

// Documents longer than this are refused before any parsing.
inline constexpr std::size_t kMaxXmlRecordBytes = 64 * 1024;

// values[i] is the value of shape.fields[i]; a value of another kind than its field is written
// as the field's empty value.
std::string WriteXmlRecord(const XmlRecordShape& shape, const std::vector<XmlValue>& values);

// One entry per field of the shape: the value read, or nothing when the document has no element
// of that name. Nothing at all, with the reason in `error`, when the text is not a record of
// this shape.
std::optional<std::vector<std::optional<XmlValue>>> ReadXmlRecord(const XmlRecordShape& shape,
                                                                  std::string_view text, std::string& error);

namespace detail {

template <typename M>
constexpr XmlKind KindOf() {
    if constexpr (std::is_same_v<M, std::int32_t>)
        return XmlKind::Int32;
    else if constexpr (std::is_same_v<M, bool>)
        return XmlKind::Bool;
    else if constexpr (std::is_same_v<M, float>)
        return XmlKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return XmlKind::String;
    else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>)
        return XmlKind::Int32List;
    else if constexpr (std::is_same_v<M, std::vector<bool>>)
        return XmlKind::BoolList;
    else if constexpr (std::is_same_v<M, std::vector<float>>)
        return XmlKind::FloatList;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return XmlKind::StringList;
    else
        static_assert(sizeof(M) == 0,
                      "a record field is int32, bool, float, string or a list of one of them");
}

}  // namespace detail

// A record class described by its fields, one Field call per member in document order.
template <typename Record>
class XmlRecordFormat {
  public:
    explicit XmlRecordFormat(std::string root) { shape_.root = std::move(root); }

    template <typename M>
    XmlRecordFormat& Field(std::string name, M Record::*member) {
        shape_.fields.push_back({std::move(name), detail::KindOf<M>()});
        get_.push_back([member](const Record& r) { return XmlValue(std::in_place_type<M>, r.*member); });
        set_.push_back([member](Record& r, XmlValue&& v) {
            if (M* m = std::get_if<M>(&v)) r.*member = std::move(*m);
        });
        return *this;
    }

    std::string Write(const Record& record) const {
        std::vector<XmlValue> values;
        values.reserve(get_.size());
        for (const auto& get : get_) values.push_back(get(record));
        return WriteXmlRecord(shape_, values);
    }

    // Sets the fields the document holds; the others keep their values in `record`. On failure
    // `record` is left as it was.
    bool Read(std::string_view text, Record& record, std::string& error) const {
        auto values = ReadXmlRecord(shape_, text, error);
        if (!values) return false;
        for (std::size_t i = 0; i < values->size(); ++i)
            if ((*values)[i]) set_[i](record, std::move(*(*values)[i]));
        return true;
    }

    const XmlRecordShape& shape() const { return shape_; }

  private:
    XmlRecordShape shape_;
    std::vector<std::function<XmlValue(const Record&)>> get_;
    std::vector<std::function<void(Record&, XmlValue&&)>> set_;
};

}  // namespace engine::serial
