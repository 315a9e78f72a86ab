/*
 * Checks the Spanish number words and the gate questions built from them. The tables pin exact
 * spellings, while the sweeps over whole ranges make sure that no two numbers share their words.
 * That uniqueness is what lets AskedFor turn a question's text back into a number by trying
 * candidates, so the last test can compare what the words ask for with the answer stored beside
 * them.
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
    EXPECT_EQ(SpanishNumber(-1), "");
}

TEST(SpanishNumber, EveryNumberFrom11To99HasItsOwnWellFormedWords) {
    std::set<std::string> seen;
    std::set<int> accented;
    for (int n = 11; n <= 99; ++n) {
        const std::string w = SpanishNumber(n);
        // insert gives false in second when the words are already in the set, so a clash is
        // reported at the later of the two numbers.
        EXPECT_TRUE(seen.insert(w).second) << n << " reads like another number: " << w;
        // From 31 on the units join the tens with "y", and only there.
        const bool joined = w.find(" y ") != std::string::npos;
        EXPECT_EQ(joined, n > 30 && n % 10 != 0) << n << ": " << w;
        // The words are UTF-8, where an accented letter is made of bytes from 0x80 up. The cast
        // matters because plain char may be signed, and such bytes would then compare as negative.
        if (std::any_of(w.begin(), w.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            accented.insert(n);
    }
    EXPECT_EQ(accented, (std::set<int>{16, 22, 23, 26})) << "the written accents fall on these four only";
}

TEST(SpanishNumber, HundredsAsAGrownUpReadsThem) {
    struct Case {
        int n;
        const char* words;
    };
    for (const Case c : {Case{100, "cien"}, Case{101, "ciento uno"}, Case{116, "ciento dieciséis"},
                         Case{199, "ciento noventa y nueve"}, Case{200, "doscientos"},
                         Case{222, "doscientos veintidós"}, Case{315, "trescientos quince"},
                         Case{472, "cuatrocientos setenta y dos"}, Case{500, "quinientos"},
                         Case{521, "quinientos veintiuno"}, Case{640, "seiscientos cuarenta"},
                         Case{707, "setecientos siete"}, Case{830, "ochocientos treinta"},
                         Case{999, "novecientos noventa y nueve"}})
        EXPECT_EQ(SpanishNumber(c.n), c.words) << c.n;
    EXPECT_EQ(SpanishNumber(1000), "");
    std::set<std::string> seen;
    for (int n = 0; n <= 999; ++n) EXPECT_TRUE(seen.insert(SpanishNumber(n)).second) << n;
}

// The number a question's text asks for, read back from its words.
int AskedFor(const GateQuestion& q) {
    // rfind with position 0 can match only at the very start, so the next line is a prefix test.
    const std::string byWords = "Para continuar, escribe el número ";
    if (q.text.rfind(byWords, 0) == 0) {
        for (int n = 0; n <= 999; ++n)
            if (q.text == byWords + SpanishNumber(n)) return n;
        // No question has -1 as its answer, so a text that fits no number fails the caller's
        // comparison.
        return -1;
    }
    // Tries each pair until the words fit: "doce por nueve" is found at a = 12, b = 9 and gives
    // 108.
    for (int a = 0; a <= 99; ++a)
        for (int b = 0; b <= 9; ++b)
            if (q.text == "Para continuar, escribe el resultado de " + SpanishNumber(a) + " por " + SpanishNumber(b))
                return a * b;
    return -1;
}

TEST(GateQuestion, TheAnswerIsTheAskedThreeDigitNumberAndChangesEachTime) {
    engine::Random random(7);
    int byWords = 0, products = 0, repeats = 0;
    std::set<int> answers;
    // Answers lie between 100 and 999, so -1 keeps the first question from counting as a repeat.
    int last = -1;
    for (int i = 0; i < 2000; ++i) {
        const GateQuestion q = MakeGateQuestion(random);
        SCOPED_TRACE(q.text);
        EXPECT_EQ(AskedFor(q), q.answer);
        EXPECT_TRUE(q.answer >= 100 && q.answer <= 999) << "three digits to type";
        (q.left ? products : byWords) += 1;
        answers.insert(q.answer);
        repeats += q.answer == last;
        last = q.answer;
    }
    // Out of 2000 questions each kind has to come up more than 800 times, which allows an uneven
    // split but not one kind crowding out the other.
    EXPECT_GT(byWords, 800);
    EXPECT_GT(products, 800);
    EXPECT_GT(answers.size(), 600u) << "the answers spread over the whole range";
    EXPECT_LT(repeats, 10) << "a new question each time";
}

}  // namespace
