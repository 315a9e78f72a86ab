/*
 * Checks that a struct described field by field through XmlRecordFormat turns into XML text and
 * back without loss. Saved is held against a hand-written document, byte for byte on writing and
 * value by value on reading, while Everything sends each kind of field through a write and a read.
 * Further tests hand Read documents that are incomplete, spelled differently, cut short or
 * malformed. They pin three rules: a field the document lacks keeps the value the record already
 * had, unknown elements are skipped, and a refused document leaves the record alone and gives its
 * reason in the error string.
 */
#include "engine/serial/xml_record.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace engine::serial {
namespace {

// A save record of the shape the games keep: a best score, a purse, owned skins, two switches.
struct Saved {
    std::int32_t score = 0;
    std::int32_t diamond = 0;
    // Four entries are the default, not a fixed size: a list in a document replaces them whole, so
    // the size after reading may be 0, 2 or 9.
    std::vector<bool> buyPlayers{false, false, false, false};
    // Both switches start on, so a reader that cleared absent fields to false would be caught by
    // the missing-element test.
    bool sound = true;
    bool music = true;
};

// The format is built on the first call and shared from then on. Records are passed to Write and
// Read, so one const format serves them all.
const XmlRecordFormat<Saved>& SavedFormat() {
    // The order of the Field calls is the order of the elements in the written text. Swapping two
    // of them breaks the exact-text test, though reading accepts the fields in another order.
    static const auto format = XmlRecordFormat<Saved>("Datos")
                                   .Field("score", &Saved::score)
                                   .Field("diamond", &Saved::diamond)
                                   .Field("buyPlayers", &Saved::buyPlayers)
                                   .Field("sound", &Saved::sound)
                                   .Field("music", &Saved::music);
    return format;
}

// Every kind the writer knows, for the round trips.
struct Everything {
    std::int32_t count = 0;
    bool flag = false;
    float ratio = 0;
    std::string name;
    std::vector<std::int32_t> counts;
    std::vector<bool> flags;
    std::vector<float> ratios;
    std::vector<std::string> names;
};

// Each name given here is the element name in the text, and two tests below spell out "name" and
// "ratio" by hand, so a renamed field must be changed there too.
const XmlRecordFormat<Everything>& EverythingFormat() {
    static const auto format = XmlRecordFormat<Everything>("Record")
                                   .Field("count", &Everything::count)
                                   .Field("flag", &Everything::flag)
                                   .Field("ratio", &Everything::ratio)
                                   .Field("name", &Everything::name)
                                   .Field("counts", &Everything::counts)
                                   .Field("flags", &Everything::flags)
                                   .Field("ratios", &Everything::ratios)
                                   .Field("names", &Everything::names);
    return format;
}

// The document for a best score of 1250, 73 diamonds, skins 0 and 2 owned, effects on and music
// off, written out by hand.
const char* const kKnownDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Datos xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "  <score>1250</score>\n"
    "  <diamond>73</diamond>\n"
    "  <buyPlayers>\n"
    "    <boolean>true</boolean>\n"
    "    <boolean>false</boolean>\n"
    "    <boolean>true</boolean>\n"
    "    <boolean>false</boolean>\n"
    "  </buyPlayers>\n"
    "  <sound>true</sound>\n"
    "  <music>false</music>\n"
    "</Datos>";

// Must agree with kKnownDocument value for value. The sound switch is not set because its default,
// true, is what the document says; a new default would have to be set here.
Saved Known() {
    Saved s;
    s.score = 1250;
    s.diamond = 73;
    s.buyPlayers = {true, false, true, false};
    s.music = false;
    return s;
}

// Uses EXPECT rather than ASSERT so that one run reports every differing field. A field added to
// Saved goes unchecked until it gets a line here.
void ExpectSame(const Saved& a, const Saved& b) {
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.diamond, b.diamond);
    EXPECT_EQ(a.buyPlayers, b.buyPlayers);
    EXPECT_EQ(a.sound, b.sound);
    EXPECT_EQ(a.music, b.music);
}

// Puts the declaration, the root and its namespaces around the given fields. The fields go in as
// they are, with no escaping and no added line breaks, which lets callers pass broken markup on
// purpose.
std::string Document(const std::string& fields, const std::string& root = "Datos") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root +
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
           fields + "</" + root + ">";
}

TEST(XmlRecord, WritesTheExactTextOfAKnownRecord) {
    // Compares the whole text, so indentation, attribute order and the missing line break after
    // the closing root tag are all part of the format.
    EXPECT_EQ(SavedFormat().Write(Known()), kKnownDocument);
}

TEST(XmlRecord, ReadsTheKnownDocument) {
    Saved s;
    std::string error;
    ASSERT_TRUE(SavedFormat().Read(kKnownDocument, s, error)) << error;
    ExpectSame(s, Known());
}

TEST(XmlRecord, EmptyListsAndTextAreWrittenAsEmptyElements) {
    Saved s;
    s.buyPlayers.clear();
    // The searched text includes the line breaks and the two-space indent, so an empty list has to
    // stand on its own line in the short form, not as an opening and a closing tag.
    EXPECT_NE(SavedFormat().Write(s).find("\n  <buyPlayers />\n"), std::string::npos);
    Everything e;
    EXPECT_NE(EverythingFormat().Write(e).find("\n  <name />\n"), std::string::npos);
}

TEST(XmlRecord, EveryKindComesBackAsItWasWritten) {
    Everything e;
    // The extremes of 32 bits, here and in counts, show that neither the sign nor the last digit
    // is lost on the way through text.
    e.count = INT_MIN;
    e.flag = true;
    e.ratio = 0.1f;
    // Markup characters have to be escaped to survive. XML readers fold a raw carriage return and
    // line feed into one line feed, so the carriage return comes back only if it is written as a
    // reference. The trailing space shows that text is not trimmed.
    e.name = "a < b & c > d\r\n  indented ";
    e.counts = {INT_MAX, 0, -7};
    e.flags = {true, true, false};
    // The infinities need a spelling of their own that Read understands, and the others need
    // enough digits to give the identical float again, since the comparison below is exact.
    e.ratios = {1e20f, -0.0f, 3.5f, INFINITY, -INFINITY};
    // An empty entry and a single space must remain two different entries, and the last one
    // carries letters outside ASCII.
    e.names = {"", " ", "ñandú"};
    // Starts from defaults that differ from e in each field, so a field that Read passed over
    // shows up as a mismatch.
    Everything back;
    std::string error;
    ASSERT_TRUE(EverythingFormat().Read(EverythingFormat().Write(e), back, error)) << error;
    EXPECT_EQ(back.count, e.count);
    EXPECT_EQ(back.flag, e.flag);
    EXPECT_EQ(back.ratio, e.ratio);
    EXPECT_EQ(back.name, e.name);
    EXPECT_EQ(back.counts, e.counts);
    EXPECT_EQ(back.flags, e.flags);
    EXPECT_EQ(back.ratios, e.ratios);
    EXPECT_EQ(back.names, e.names);

    // NaN is unequal even to itself, so it can't join the comparisons above and is tested with
    // isnan.
    e.ratio = NAN;
    ASSERT_TRUE(EverythingFormat().Read(EverythingFormat().Write(e), back, error)) << error;
    EXPECT_TRUE(std::isnan(back.ratio));
}

TEST(XmlRecord, AMissingElementKeepsTheValueOfTheRecordGiven) {
    // A document of an older version with the best score and the purse only.
    Saved s;
    std::string error;
    ASSERT_TRUE(SavedFormat().Read(Document("  <score>40</score>\n  <diamond>7</diamond>\n"), s, error))
        << error;
    EXPECT_EQ(s.score, 40);
    EXPECT_EQ(s.diamond, 7);
    EXPECT_EQ(s.buyPlayers, std::vector<bool>(4, false));
    EXPECT_TRUE(s.sound);
    EXPECT_TRUE(s.music);
}

TEST(XmlRecord, ADocumentOfAnotherGameWithTheSameRootReadsTheFieldsItShares) {
    // The runner keeps coins where this record keeps diamonds: the coins are skipped, the
    // diamonds keep the new record's value.
    const std::string runner = Document(
        "  <score>90</score>\n  <coin>300</coin>\n  <buyPlayers>\n    <boolean>true</boolean>\n"
        "    <boolean>true</boolean>\n  </buyPlayers>\n  <sound>false</sound>\n  <music>true</music>\n");
    // The fresh record supplies what the document lacks: its diamond of 0 is the value expected
    // below.
    Saved s;
    std::string error;
    ASSERT_TRUE(SavedFormat().Read(runner, s, error)) << error;
    EXPECT_EQ(s.score, 90);
    EXPECT_EQ(s.diamond, 0);
    // Two entries in the document give a list of two; they do not overwrite the first two of the
    // four defaults.
    EXPECT_EQ(s.buyPlayers, (std::vector<bool>{true, true}));
    // The default is true, so false proves that reading went on after the skipped coin element.
    EXPECT_FALSE(s.sound);
}

TEST(XmlRecord, AcceptsTheOtherSpellingsOfTheSameRecord) {
    // Puts a carriage return before each line feed, which gives the known document as an editor
    // with CRLF line ends would save it.
    const std::string withCrlf = [] {
        std::string out;
        for (char c : std::string(kKnownDocument)) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }();
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text must read as Known(). Character reference 53 is the digit 5, so "12", the
    // reference and "0" make 1250. In the case with unknown elements, the prefixed score of 1 and
    // the score of 5 nested in "extra" both follow the real one; if either were taken for the
    // field, the rule that the last one stands would replace 1250. The last case leaves out the
    // sound element and relies on its default.
    const std::vector<Case> cases = {
        {"a byte-order mark and CRLF line ends", "\xEF\xBB\xBF" + withCrlf},
        {"no declaration, one line, no namespaces",
         "<Datos><score>1250</score><diamond>73</diamond><buyPlayers><boolean>true</boolean><boolean>false"
         "</boolean><boolean>true</boolean><boolean>false</boolean></buyPlayers><sound>true</sound>"
         "<music>false</music></Datos>"},
        {"fields in another order, comments, white space around values, 1 and 0 for booleans",
         "<!-- saved --><Datos xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<music> 0 </music><sound>1</sound>\n<!-- purse -->\n<diamond>\n +73\n</diamond>\n"
         "<buyPlayers><boolean>true</boolean><boolean>false</boolean><boolean>1</boolean>"
         "<boolean>false</boolean></buyPlayers><score>1250</score></Datos>\n"},
        {"unknown elements, prefixed elements and attributes skipped",
         Document(
             "  <version>3</version>\n  <score kind=\"best\">1250</score>\n  <x:score "
             "xmlns:x=\"urn:x\">1</x:score>\n"
             "  <diamond>73</diamond>\n  <buyPlayers>\n    <boolean>true</boolean>\n    <note>hi</note>\n"
             "    <boolean>false</boolean>\n    <boolean>true</boolean>\n    <boolean>false</boolean>\n"
             "  </buyPlayers>\n  <extra><score>5</score></extra>\n  <sound>true</sound>\n  "
             "<music>false</music>\n")},
        {"a repeated field: the last one stands",
         Document("  <score>1</score>\n  <score>1250</score>\n  <diamond>73</diamond>\n  <buyPlayers>\n"
                  "    <boolean>true</boolean>\n    <boolean>false</boolean>\n    <boolean>true</boolean>\n"
                  "    <boolean>false</boolean>\n  </buyPlayers>\n  <sound>true</sound>\n  "
                  "<music>false</music>\n")},
        {"character references and CDATA",
         Document("  <score>12&#53;0</score>\n  <diamond><![CDATA[73]]></diamond>\n"
                  "  <buyPlayers><boolean>true</boolean><boolean>false</boolean>"
                  "<boolean>true</boolean><boolean>false</boolean></buyPlayers>\n"
                  "  <music>false</music>\n")},
    };
    for (const Case& c : cases) {
        Saved s;
        std::string error;
        ASSERT_TRUE(SavedFormat().Read(c.text, s, error)) << c.what << ": " << error;
        ExpectSame(s, Known());
    }
}

TEST(XmlRecord, AListIsAsLongAsTheEntriesItHolds) {
    // Lengths below, equal to and above the four default entries, so neither leftovers nor a fixed
    // size can pass.
    for (int n : {0, 1, 4, 9}) {
        std::string entries;
        for (int i = 0; i < n; ++i)
            entries += "<boolean>" + std::string(i % 2 ? "false" : "true") + "</boolean>";
        Saved s;
        std::string error;
        ASSERT_TRUE(SavedFormat().Read(Document("<buyPlayers>" + entries + "</buyPlayers>"), s, error))
            << error;
        // Has to be an ASSERT: the loop below indexes up to n and would run past the end of a
        // shorter list.
        ASSERT_EQ(s.buyPlayers.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) EXPECT_EQ(s.buyPlayers[static_cast<std::size_t>(i)], i % 2 == 0);
    }
    Saved s;
    std::string error;
    // The short form of an empty element must clear the four defaults, just as an opening and
    // closing pair with nothing between them does for n = 0.
    ASSERT_TRUE(SavedFormat().Read(Document("<buyPlayers />"), s, error)) << error;
    EXPECT_TRUE(s.buyPlayers.empty());
}

TEST(XmlRecord, EveryTruncationIsRefused) {
    const std::string whole = kKnownDocument;
    // Runs from the empty text to the document without its final bracket; the full length is left
    // out because that one is valid.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Saved s;
        // A value found neither in the defaults nor in the document. Most cuts come after the
        // complete score element, so Read may store nothing in the record until the whole text has
        // been accepted.
        s.score = -1;
        std::string error;
        EXPECT_FALSE(SavedFormat().Read(whole.substr(0, n), s, error)) << "length " << n;
        EXPECT_FALSE(error.empty()) << "length " << n;
        EXPECT_EQ(s.score, -1) << "a refused document changes nothing";
    }
}

TEST(XmlRecord, RefusesWhatIsNotARecordOfItsShape) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // a word the error must carry
    };
    // The length is given because the data starts with a zero byte; without it the string would
    // end there and be empty.
    const std::string bestScoreFile("\0\1\0\0\0\xFF\xFF\xFF\xFF\1\0\0\0\0\0\0\0\x0C\2\0\0\0", 22);
    // The reason is often the offending text or the field name, so the error has to say where the
    // trouble lies. 2147483648 is one more than a signed 32-bit integer holds. The UTF-16 text is
    // caught by the zero bytes between its letters, and the oversized one is well formed, so that
    // only its length can be at fault.
    const std::vector<Case> cases = {
        {"nothing at all", "", "root"},
        {"a binary best-score file", bestScoreFile, "NUL"},
        {"a NUL after the record", Document("  <score>5</score>\n") + std::string("\0junk", 5), "NUL"},
        {"plain text", "score=12", "outside"},
        {"a record of another class", Document("  <score>5</score>\n", "Highscore"), "Highscore"},
        {"the root in another namespace", "<Datos xmlns=\"urn:other\"><score>5</score></Datos>", "namespace"},
        {"two roots", "<Datos><score>5</score></Datos><Datos><score>6</score></Datos>", "second root"},
        {"text after the root", "<Datos><score>5</score></Datos>trailing", "outside"},
        {"a document type", "<!DOCTYPE Datos [<!ENTITY e \"5\">]><Datos><score>&e;</score></Datos>",
         "document type"},
        {"text inside the root", Document("  loose words\n  <score>5</score>\n"), "text"},
        {"an element inside a value", Document("  <score><value>5</value></score>\n"), "score"},
        {"letters in a number", Document("  <score>12a</score>\n"), "12a"},
        {"a number beyond 32 bits", Document("  <diamond>2147483648</diamond>\n"), "2147483648"},
        {"an empty number", Document("  <score />\n"), "score"},
        {"a decimal where an integer belongs", Document("  <score>1.5</score>\n"), "1.5"},
        {"a word that is no boolean", Document("  <sound>yes</sound>\n"), "yes"},
        {"a boolean entry that is no boolean",
         Document("  <buyPlayers><boolean>maybe</boolean></buyPlayers>\n"), "maybe"},
        {"text inside a list", Document("  <buyPlayers>true false</buyPlayers>\n"), "buyPlayers"},
        {"a declaration after the start", "<Datos><?xml version=\"1.0\"?><score>5</score></Datos>", "XML"},
        {"a UTF-16 byte-order mark", std::string("\xFF\xFE<\0D\0", 6), "NUL"},
        {"a document over the size limit",
         Document("  <!-- " + std::string(kMaxXmlRecordBytes, 'x') + " -->\n  <score>5</score>\n"), "bytes"},
    };
    for (const Case& c : cases) {
        Saved s;
        s.score = -1;
        std::string error;
        EXPECT_FALSE(SavedFormat().Read(c.text, s, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // Several of these documents hold a valid score of 5 ahead of the flaw, so this also
        // catches a reader that stores values as it goes.
        EXPECT_EQ(s.score, -1) << c.what;
    }
}

TEST(XmlRecord, FloatsTakeTheirUsualSpellingsAndNoOthers) {
    // Wraps the value in a minimal document. The ratio is copied out even when Read fails, so
    // callers must look at the returned flag first.
    const auto read = [](const std::string& value, float& out) {
        Everything e;
        std::string error;
        const bool ok = EverythingFormat().Read("<Record><ratio>" + value + "</ratio></Record>", e, error);
        out = e.ratio;
        return ok;
    };
    float v = 0;
    // The comparison is exact: 1e-2 has to give the same float as the literal 0.01f.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, float>>{
             {"0.5", 0.5f}, {"-2", -2}, {"+1E3", 1000}, {"1e-2", 0.01f}, {"INF", INFINITY}}) {
        ASSERT_TRUE(read(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // Case counts, as INF is accepted above and inf is not. The C function strtof would take inf,
    // nan and 0x10, so a bare call to it is not strict enough here.
    for (const char* bad : {"inf", "nan", "0x10", "1,5", "", "1.2.3", "e5"})
        EXPECT_FALSE(read(bad, v)) << bad;
}

}  // namespace
}  // namespace engine::serial
