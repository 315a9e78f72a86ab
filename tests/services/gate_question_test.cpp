/*
 * Checks the words for numbers and the random questions built from them for the parental gate. The
 * number words are tested first, since the question tests read each text back through
 * SpanishNumber to find the number it asks for. The generator is then run many times with a fixed
 * seed, comparing its stated answer with the text and checking the wrong answers for range,
 * distinctness and likeness to the right one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/random.hpp"
#include "services/parents/gate_question.hpp"

using parents::GateQuestion;
using parents::MakeGateQuestion;
using parents::SpanishNumber;

namespace {

TEST(SpanishNumber, WordsAsAGrownUpReadsThem) {
    struct Case {
        int n;
        const char* words;
    };
    for (const Case c : {Case{0, "cero"},          Case{1, "uno"},
                         Case{9, "nueve"},         Case{10, "diez"},
                         Case{11, "once"},         Case{12, "doce"},
                         Case{13, "trece"},        Case{14, "catorce"},
                         Case{15, "quince"},       Case{16, "dieciséis"},
                         Case{17, "diecisiete"},   Case{18, "dieciocho"},
                         Case{19, "diecinueve"},   Case{20, "veinte"},
                         Case{21, "veintiuno"},    Case{22, "veintidós"},
                         Case{23, "veintitrés"},   Case{26, "veintiséis"},
                         Case{29, "veintinueve"},  Case{30, "treinta"},
                         Case{31, "treinta y uno"}, Case{40, "cuarenta"},
                         Case{47, "cuarenta y siete"}, Case{55, "cincuenta y cinco"},
                         Case{63, "sesenta y tres"}, Case{70, "setenta"},
                         Case{76, "setenta y seis"}, Case{82, "ochenta y dos"},
                         Case{90, "noventa"},      Case{99, "noventa y nueve"}})
        EXPECT_EQ(SpanishNumber(c.n), c.words) << c.n;
    // Words exist for 0 to 99; just outside that range the result is an empty string.
    EXPECT_EQ(SpanishNumber(-1), "");
    EXPECT_EQ(SpanishNumber(100), "");
}

TEST(SpanishNumber, EveryNumberFrom11To99HasItsOwnWellFormedWords) {
    std::set<std::string> seen;
    std::set<int> accented;
    for (int n = 11; n <= 99; ++n) {
        const std::string w = SpanishNumber(n);
        EXPECT_TRUE(seen.insert(w).second) << n << " reads like another number: " << w;
        // From 31 on the units join the tens with "y", and only there.
        const bool joined = w.find(" y ") != std::string::npos;
        // For example, 47 is "cuarenta y siete" and must contain the joint, while 40 has no units
        // and 29 is written as one word.
        EXPECT_EQ(joined, n > 30 && n % 10 != 0) << n << ": " << w;
        // Accented letters take two bytes in UTF-8, both 0x80 or above. The cast matters where
        // char is signed, as such bytes would be negative there and fail the comparison.
        if (std::any_of(w.begin(), w.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            accented.insert(n);
    }
    EXPECT_EQ(accented, (std::set<int>{16, 22, 23, 26})) << "the written accents fall on these four only";
}

// The number a question's text asks for, read back from its words.
int AskedFor(const GateQuestion& q) {
    const std::string byWords = "Para continuar, toca el número ";
    if (q.text.rfind(byWords, 0) == 0) {
        for (int n = 0; n <= 99; ++n)
            if (q.text == byWords + SpanishNumber(n)) return n;
        return -1;
    }
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b)
            if (q.text == "Para continuar, toca el resultado de " + SpanishNumber(a) + " por " + SpanishNumber(b))
                return a * b;
    return -1;
}

TEST(GateQuestion, AnswersAreTheAskedNumberAndDistinctTwoDigitLookAlikes) {
    // The fixed seed repeats the same questions on each run, so the minimum counts at the end do
    // not fail by chance.
    engine::Random random(7);
    int byWords = 0, products = 0, reversals = 0;
    std::set<int> targets;
    for (int i = 0; i < 2000; ++i) {
        const GateQuestion q = MakeGateQuestion(random, 4);
        SCOPED_TRACE(q.text);
        EXPECT_EQ(AskedFor(q), q.answer);
        (q.left ? products : byWords) += 1;
        targets.insert(q.answer);
        ASSERT_EQ(q.wrong.size(), 3u);
        std::set<int> all(q.wrong.begin(), q.wrong.end());
        all.insert(q.answer);
        EXPECT_EQ(all.size(), 4u) << "every button shows another number";
        for (int n : all) EXPECT_TRUE(n >= 10 && n <= 99) << n;
        // Swaps the digits, so 47 becomes 74. Answers such as 44, which stay the same, and 40,
        // which would become 4, have no two-digit reversal and are left out of the count.
        const int reversed = q.answer % 10 * 10 + q.answer / 10;
        if (reversed != q.answer && reversed >= 10)
            reversals += std::count(q.wrong.begin(), q.wrong.end(), reversed) ? 1 : 0;
    }
    EXPECT_GT(byWords, 800);
    EXPECT_GT(products, 800);
    EXPECT_GT(targets.size(), 80u) << "the answers spread over the whole range";
    EXPECT_GT(reversals, 1000) << "the turned-round digits are the usual trap";
}

TEST(GateQuestion, ANewQuestionEachTimeAndTheCountOfButtonsAsAsked) {
    engine::Random random(3);
    std::set<std::string> texts;
    for (int i = 0; i < 20; ++i) texts.insert(MakeGateQuestion(random, 3).text);
    // Asks for more than 15 different texts out of 20, as a random choice may repeat itself now
    // and then.
    EXPECT_GT(texts.size(), 15u);
    for (int choices : {2, 3, 6, 8}) {
        const GateQuestion q = MakeGateQuestion(random, choices);
        EXPECT_EQ(q.wrong.size(), static_cast<std::size_t>(choices - 1)) << choices;
    }
    EXPECT_EQ(MakeGateQuestion(random, 0).wrong.size(), 1u) << "never fewer than two buttons";
    // The count is limited at both ends: 0 is raised to two buttons, one of them wrong, and 50 is
    // cut to eight, seven of them wrong.
    EXPECT_EQ(MakeGateQuestion(random, 50).wrong.size(), 7u);
}

}  // namespace
