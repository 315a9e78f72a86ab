/*
 * Writes whole numbers with a separator between groups of three digits. The locale name is reduced
 * to its language, the table gives that language's character, and a custom numpunct facet makes
 * the stream insert it.
 */
#include "games/match3/number_format.hpp"

#include <cctype>
#include <locale>
#include <sstream>

#include "engine/platform/system.hpp"

namespace Zumbalo::Match3 {

namespace {

class Grouping final : public std::numpunct<char> {
public:
    explicit Grouping(char separator) : separator_(separator) {}

protected:
    char do_thousands_sep() const override { return separator_; }
    // This is the byte value 3, not the digit '3'. The last group size repeats, so 1234567 becomes
    // 1.234.567 with a '.'.
    std::string do_grouping() const override { return "\3"; }

private:
    char separator_;
};

struct LanguageSeparator {
    const char* language;
    char separator;
};

constexpr LanguageSeparator kSeparators[] = {
    {"es", '.'}, {"de", '.'}, {"it", '.'}, {"pt", '.'}, {"nl", '.'}, {"id", '.'}, {"tr", '.'}, {"da", '.'},
    {"el", '.'}, {"ro", '.'}, {"en", ','}, {"ja", ','}, {"zh", ','}, {"ko", ','}, {"he", ','}, {"th", ','},
    {"hi", ','}, {"fr", ' '}, {"ru", ' '}, {"pl", ' '}, {"sv", ' '}, {"fi", ' '}, {"nb", ' '}, {"cs", ' '},
    {"uk", ' '},
};

}  // namespace

char GroupSeparatorFor(std::string_view localeName) {
    std::string language;
    for (char c : localeName) {
        // Stops at the first non-letter: "EN-us" yields "en".
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const auto& entry : kSeparators)
        if (language == entry.language) return entry.separator;
    return '.';
}

std::string FormatN0(long long value, char separator) {
    std::ostringstream out;
    // The locale takes ownership of the facet and deletes it, so there is no delete here.
    out.imbue(std::locale(std::locale::classic(), new Grouping(separator)));
    out << value;
    return out.str();
}

std::string FormatN0(long long value) {
    // Being static, it keeps its first value even if the device's locale changes while the game
    // runs.
    static const char separator = GroupSeparatorFor(engine::platform::DeviceLocaleName());
    return FormatN0(value, separator);
}

}  // namespace Zumbalo::Match3
