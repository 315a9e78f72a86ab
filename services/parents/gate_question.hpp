#pragma once
// The question of the parental gate: a number written in Spanish words, or a product of two
// numbers in words, whose answer is tapped among a few two-digit buttons. A grown-up reads it
// at a glance; a child who cannot read yet can only guess.
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace parents {

// 0 to 99 as a grown-up reads it: "dieciséis", "veintidós", "treinta y uno". Empty outside.
std::string SpanishNumber(int n);

struct GateQuestion {
    std::string text;
    int answer = 0;
    // The other buttons: two-digit numbers that differ from each other and from the answer,
    // chosen to look like it (its digits turned round, its neighbours in tens and units).
    std::vector<int> wrong;
    // The factors of a product question; 0 for a number question.
    int left = 0, right = 0;
};

// A new question with `choices` buttons in all (at least 2, at most 8).
GateQuestion MakeGateQuestion(engine::Random& random, int choices);

}  // namespace parents
