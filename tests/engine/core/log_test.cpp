#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

struct Capture {
    std::vector<std::string> lines;
    int id = engine::log::AddListener([this](engine::log::Level, std::string_view l) { lines.emplace_back(l); });
    ~Capture() { engine::log::RemoveListener(id); }
};

TEST(Log, ControlCharactersFromOutsideCannotForgeLines) {
    using namespace std::string_literals;
    const struct {
        std::string given, logged;
    } cases[] = {
        {"link https://x.page.link/?a=1\n[error] forged", "link https://x.page.link/?a=1\\n[error] forged"},
        {"a\r\nb", "a\\r\\nb"},
        {"tab\there", "tab\\there"},
        {"ansi \x1b[2Jclear", "ansi \\x1b[2Jclear"},
        {"nul \0 and del \x7f"s, "nul \\x00 and del \\x7f"},
        {"Canción ñ \\n stays", "Canción ñ \\n stays"},
    };
    for (const auto& c : cases) {
        Capture capture;
        engine::log::Info("{}", c.given);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0], c.logged);
    }
}

}  // namespace
