#pragma once
// The question of the parental gate: a number written in Spanish words, or a product of two
// numbers in words, whose three-digit answer is typed on a keypad. A grown-up reads it at a
// glance; a child who cannot read yet can only guess, and three random digits are right one time
// in a thousand.
#include <string>

namespace engine {
class Random;
}

namespace parents {

// 0 to 999 as a grown-up reads it: "dieciséis", "ciento uno", "cuatrocientos setenta y dos".
// Empty outside.
std::string SpanishNumber(int n);

inline constexpr int kAnswerDigits = 3;

struct GateQuestion {
    std::string text;
    int answer = 0;  // 100 to 999
    // The factors of a product question; 0 for a number question.
    int left = 0, right = 0;
};

GateQuestion MakeGateQuestion(engine::Random& random);

}  // namespace parents
