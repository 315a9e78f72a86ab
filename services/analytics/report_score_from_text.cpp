/*
 * Turns the text of a score widget back into a number and logs it as an integer event. Text that
 * yields no usable number gives a warning and no event.
 */
#include "services/analytics/report_score_from_text.hpp"

#include <cctype>
#include <limits>

#include "engine/core/log.hpp"

std::optional<int> ReportScoreFromText::ParseShownNumber(const std::string& text) {
    long long value = 0;
    bool any = false;
    // Group separators differ by locale: every non-digit between digits is skipped.
    for (const char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) continue;
        value = value * 10 + (ch - '0');
        any = true;
        // Checked after each digit, so value cannot overflow however long the text is. "1.234"
        // builds up 1, 12, 123, 1234.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (!any) return std::nullopt;
    return static_cast<int>(value);
}

void ReportScoreFromText::Report() {
    auto* event = fireBaseEvent.Get();
    auto* text = scoreText.Get();
    if (!event || !text) return;
    const auto score = ParseShownNumber(text->text);
    if (!score) {
        engine::log::Warning("no score to report in \"{}\"", text->text);
        return;
    }
    event->LogFireBaseIntEvent(*score);
}
