/*
 * Writes a record of named fields as an XML document and reads one back, both driven by the same
 * shape, a list of fields that each have a name and a kind. Writing builds the text by hand;
 * reading lets pugixml build a tree, checks the root and what surrounds it, then has Reader turn
 * each known child into a value of its field's kind. Values are matched to fields by position, so
 * entry i belongs to field i of the shape. Unknown child elements are skipped, while a bad value
 * in a known one ends the read with an error text.
 */
#include "engine/serial/xml_record.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::serial {
namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr std::string_view kNamespaces =
    R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The element name of a list's entries. Writing and reading both take it from here, so changing
// one makes lists already saved read back without their entries. Kinds that are not lists get an
// empty string that goes unused.
const char* ItemName(XmlKind kind) {
    switch (kind) {
        case XmlKind::Int32List:
            return "int";
        case XmlKind::BoolList:
            return "boolean";
        case XmlKind::FloatList:
            return "float";
        case XmlKind::StringList:
            return "string";
        default:
            return "";
    }
}

// --- writing ---------------------------------------------------------------------------------

std::string Escaped(std::string_view text) {
    // Quotes can stay as they are because the result is placed between tags, not inside an
    // attribute value.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // A bare CR would be read back as a line end; a character reference keeps it.
            case '\r':
                out += "&#xD;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The three special spellings are the ones ParseFloat looks for. Everything else is the shortest
// text that reads back as the same float, independent of the locale: 0.1f gives 0.1, and 1e20f
// gives 1E+20 once the exponent letter is raised.
std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    // The shortest form of a float fits well within 32 characters, so the error code of to_chars
    // needs no check.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    std::string out(buffer, end);
    std::replace(out.begin(), out.end(), 'e', 'E');
    return out;
}

// One overload per entry type, so that WriteList can format an entry without knowing its kind.
std::string Text(std::int32_t v) {
    return std::to_string(v);
}
std::string Text(bool v) {
    return v ? "true" : "false";
}
std::string Text(float v) {
    return FloatText(v);
}
std::string Text(const std::string& v) {
    return v;
}

// Only the text is escaped; name goes out as it stands and must already be a valid element name.
// Empty text becomes a self-closed element, which reads back as an empty string or an empty list.
void WriteElement(std::string& out, std::string_view indent, std::string_view name, const std::string& text) {
    out += indent;
    out += '<';
    out += name;
    if (text.empty()) {
        out += " />\n";
        return;
    }
    out += '>' + Escaped(text) + "</";
    out += name;
    out += ">\n";
}

template <typename T>
void WriteList(std::string& out, std::string_view name, const char* item, const std::vector<T>& entries) {
    // An empty list still leaves its element in the document, so on reading it comes back as an
    // empty list and not as an absent field.
    if (entries.empty()) {
        WriteElement(out, "  ", name, "");
        return;
    }
    out += "  <" + std::string(name) + ">\n";
    // A vector<bool> hands out proxies: each entry is read as a plain value first.
    for (auto&& e : entries) WriteElement(out, "    ", item, Text(static_cast<T>(e)));
    out += "  </" + std::string(name) + ">\n";
}

// The field's value, or its empty value when the caller gave none of its kind.
template <typename T>
T ValueOr(const std::vector<XmlValue>& values, std::size_t i) {
    // The type must match exactly, with no conversion: a bool handed in for an Int32 field is
    // written as 0, just like a value that is missing because the vector is too short.
    if (i < values.size())
        if (const T* v = std::get_if<T>(&values[i])) return *v;
    return T{};
}

// --- reading ---------------------------------------------------------------------------------

bool IsXmlSpace(char c) {
    // These four are all that XML counts as white space; isspace would take more and depend on the
    // locale.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool OnlySpace(std::string_view s) {
    return Trimmed(s).empty();
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::string_view s = Trimmed(text);
    // from_chars does not take a leading plus, so it is removed here. The check for a minus after
    // it keeps "+-5" from being read as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end must be reached, which refuses "12a" and "1 2"; a number that does not fit, such as
    // 2147483648, fails through ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(std::string_view text) {
    // The comparison is exact, so "True" is refused.
    const std::string_view s = Trimmed(text);
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

// Text is kept as it stands, white space included.
std::optional<std::string> ParseString(std::string_view text) {
    return std::string(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view s = Trimmed(text);
    // These must be recognised before the character filter below, which refuses their letters.
    if (s == "INF") return HUGE_VALF;
    if (s == "-INF") return -HUGE_VALF;
    if (s == "NaN") return std::nanf("");
    // Only the plain decimal spelling: no hex, no "inf" or "nan" in other cases.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // A number beyond the range of float, such as 1e999, is an error here and does not turn into
    // infinity.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Converts elements to values and words the errors. It holds a view of the document text and a
// reference to the caller's error string, so it must not outlive either.
class Reader {
  public:
    Reader(std::string_view text, std::string& error) : text_(text), error_(error) {}

    // Returns false so that a check can set its message and leave in one statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // The text of an element that holds a value: its character data, without child elements.
    bool ValueText(const pugi::xml_node& element, std::string& out) {
        out.clear();
        // The pieces are joined because a comment or a CDATA section splits the text into several
        // nodes: a 1 and a 2 with a comment between them read as 12.
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                out += c.value();
            else if (c.type() == pugi::node_element)
                return Fail("element <" + std::string(element.name()) + "> holds an element <" + c.name() +
                            "> where a value belongs");
        }
        return true;
    }

    // parse receives the untrimmed text and answers with an empty optional when it is not a T. out
    // is assigned only on success.
    template <typename T, typename Parse>
    bool Scalar(const pugi::xml_node& element, const char* what, Parse parse, T& out) {
        std::string text;
        if (!ValueText(element, text)) return false;
        const std::optional<T> v = parse(text);
        if (!v)
            return Fail("element <" + std::string(element.name()) + "> holds \"" + Shortened(text) +
                        "\", not " + what);
        out = std::move(*v);
        return true;
    }

    // The type named in each case has to be the one WriteXmlRecord asks ValueOr for under the same
    // kind; otherwise a value read here would be written back as empty.
    bool Value(const pugi::xml_node& element, XmlKind kind, XmlValue& out) {
        switch (kind) {
            case XmlKind::Int32:
                return ScalarInto<std::int32_t>(element, "a 32-bit integer", ParseInt, out);
            case XmlKind::Bool:
                return ScalarInto<bool>(element, "true or false", ParseBool, out);
            case XmlKind::Float:
                return ScalarInto<float>(element, "a number", ParseFloat, out);
            case XmlKind::String:
                return ScalarInto<std::string>(element, "text", ParseString, out);
            case XmlKind::Int32List:
                return List<std::int32_t>(element, kind, "a 32-bit integer", ParseInt, out);
            case XmlKind::BoolList:
                return List<bool>(element, kind, "true or false", ParseBool, out);
            case XmlKind::FloatList:
                return List<float>(element, kind, "a number", ParseFloat, out);
            case XmlKind::StringList:
                return List<std::string>(element, kind, "text", ParseString, out);
        }
        // Every case above returns, so only a kind without a case of its own gets here.
        return Fail("unknown field kind");
    }

    std::size_t LineOf(std::ptrdiff_t offset) const {
        const std::size_t end =
            std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text_.size());
        return 1 + static_cast<std::size_t>(
                       std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }

  private:
    // Parsing into a T of its own first makes the assignment choose that alternative of XmlValue,
    // and leaves out as it was when parsing fails.
    template <typename T, typename Parse>
    bool ScalarInto(const pugi::xml_node& element, const char* what, Parse parse, XmlValue& out) {
        T v{};
        if (!Scalar(element, what, parse, v)) return false;
        out = std::move(v);
        return true;
    }

    // Entries are the children of the entry name; other elements are skipped, text is refused.
    bool ListChild(const pugi::xml_node& list, const pugi::xml_node& c) {
        if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !OnlySpace(c.value()))
            return Fail("list <" + std::string(list.name()) + "> holds text \"" + Shortened(c.value()) +
                        "\"");
        return true;
    }

    // Entries gather in a local vector, so one bad entry fails the whole list and out never holds
    // part of it. An element without entries succeeds with an empty vector.
    template <typename T, typename Parse>
    bool List(const pugi::xml_node& element, XmlKind kind, const char* what, Parse parse, XmlValue& out) {
        std::vector<T> entries;
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
            if (!ListChild(element, c)) return false;
            // White space that passed ListChild is dropped here, together with comments and
            // elements of other names.
            if (c.type() != pugi::node_element || std::strcmp(c.name(), ItemName(kind)) != 0) continue;
            T v{};
            if (!Scalar(c, what, parse, v)) return false;
            entries.push_back(std::move(v));
        }
        out = std::move(entries);
        return true;
    }

    static std::string Shortened(std::string_view s) {
        // Keeps a long value from flooding the error message: 41 bytes of text show as the first
        // 40 and three dots.
        constexpr std::size_t kShown = 40;
        return s.size() <= kShown ? std::string(s) : std::string(s.substr(0, kShown)) + "...";
    }

    std::string_view text_;
    std::string& error_;
};

}  // namespace

// Every field of the shape is written, in the shape's order, even when values is shorter; entries
// beyond the last field are ignored. Root and field names are not escaped.
std::string WriteXmlRecord(const XmlRecordShape& shape, const std::vector<XmlValue>& values) {
    std::string out;
    out += kDeclaration;
    out += "\n<" + shape.root + " " + std::string(kNamespaces) + ">\n";
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        const XmlField& f = shape.fields[i];
        const char* item = ItemName(f.kind);
        switch (f.kind) {
            case XmlKind::Int32:
                WriteElement(out, "  ", f.name, Text(ValueOr<std::int32_t>(values, i)));
                break;
            case XmlKind::Bool:
                WriteElement(out, "  ", f.name, Text(ValueOr<bool>(values, i)));
                break;
            case XmlKind::Float:
                WriteElement(out, "  ", f.name, Text(ValueOr<float>(values, i)));
                break;
            case XmlKind::String:
                WriteElement(out, "  ", f.name, ValueOr<std::string>(values, i));
                break;
            case XmlKind::Int32List:
                WriteList(out, f.name, item, ValueOr<std::vector<std::int32_t>>(values, i));
                break;
            case XmlKind::BoolList:
                WriteList(out, f.name, item, ValueOr<std::vector<bool>>(values, i));
                break;
            case XmlKind::FloatList:
                WriteList(out, f.name, item, ValueOr<std::vector<float>>(values, i));
                break;
            case XmlKind::StringList:
                WriteList(out, f.name, item, ValueOr<std::vector<std::string>>(values, i));
                break;
        }
    }
    // No line end follows the closing tag.
    out += "</" + shape.root + ">";
    return out;
}

// An empty result means the document was refused, with the reason in error. Otherwise there is one
// slot per field, and a slot stays empty when the document lacks that field, which lets the caller
// tell a missing value from a zero or an empty one.
std::optional<std::vector<std::optional<XmlValue>>> ReadXmlRecord(const XmlRecordShape& shape,
                                                                  std::string_view text, std::string& error) {
    error.clear();
    // This comes before any scan or parse so that the limit bounds that work too; a byte order
    // mark counts towards it.
    if (text.size() > kMaxXmlRecordBytes) {
        error = "the document is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxXmlRecordBytes) + " a record may take";
        return std::nullopt;
    }
    // The mark goes before Reader takes its view, so the parser's offsets and LineOf count over
    // the same bytes.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    Reader reader(text, error);
    // The parser would stop at a NUL and take what follows for the end of the text.
    if (text.find('\0') != std::string_view::npos) {
        reader.Fail("the document holds a NUL byte, which no XML text has");
        return std::nullopt;
    }

    pugi::xml_document doc;
    // As a fragment, so text around the root is kept in the tree and can be refused below.
    const unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype |
                           pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    // parse_ws_pcdata_single keeps white space that is an element's only content, so a string of
    // two blanks survives, while indentation between elements makes no nodes. load_buffer works on
    // its own copy, which leaves text intact for LineOf.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    if (!parsed) {
        reader.Fail("not well-formed XML at line " + std::to_string(reader.LineOf(parsed.offset)) + ": " +
                    parsed.description());
        return std::nullopt;
    }

    // Fragment mode lets the parser accept no top-level element or several, so the rule of exactly
    // one root is kept by this loop and the check after it.
    pugi::xml_node root;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
            case pugi::node_element:
                if (root) {
                    reader.Fail("the document has a second root element <" + std::string(n.name()) + ">");
                    return std::nullopt;
                }
                root = n;
                break;
            case pugi::node_doctype:
                // pugixml does not apply entities declared in a document type, so a value relying
                // on one would arrive unexpanded; such a document is refused as a whole.
                reader.Fail("the document has a document type declaration");
                return std::nullopt;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!OnlySpace(n.value())) {
                    reader.Fail("the document has text outside its root element");
                    return std::nullopt;
                }
                break;
            default:
                break;  // the declaration, comments, processing instructions
        }
    }
    if (!root) {
        reader.Fail("the document has no root element");
        return std::nullopt;
    }
    // pugixml does not resolve namespaces: a prefix is part of the name, and a prefixed root
    // matches only if the shape spells it the same way.
    if (shape.root != root.name()) {
        reader.Fail("the root element is <" + std::string(root.name()) + ">, not <" + shape.root + ">");
        return std::nullopt;
    }
    // Namespace declarations are ignored, but a root moved into a namespace is another record.
    if (const pugi::xml_attribute ns = root.attribute("xmlns"); ns && *ns.value()) {
        reader.Fail("the root element is in the namespace " + std::string(ns.value()));
        return std::nullopt;
    }

    // Sized from the shape up front so that positions match its fields, whatever order the
    // elements come in.
    std::vector<std::optional<XmlValue>> values(shape.fields.size());
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!OnlySpace(c.value())) {
                reader.Fail("text directly inside <" + shape.root + ">");
                return std::nullopt;
            }
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        // A repeated field is read again: the last one stands.
        for (std::size_t i = 0; i < shape.fields.size(); ++i) {
            // The search stops at the first field of this name, so names in a shape need to be
            // unique; a second field of the same name would stay empty.
            if (shape.fields[i].name != c.name()) continue;
            XmlValue v;
            // One bad value refuses the whole record, even if a later element of the same name
            // would have replaced it.
            if (!reader.Value(c, shape.fields[i].kind, v)) return std::nullopt;
            values[i] = std::move(v);
            break;
        }
    }
    return values;
}

}  // namespace engine::serial
