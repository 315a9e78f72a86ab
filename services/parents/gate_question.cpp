/*
 * Builds a multiple-choice question in Spanish, either a number written in words or a
 * multiplication, together with its wrong answers. MakeGateQuestion picks the answer first, then
 * offers the candidates from LookAlikes to a filter and fills the remaining places with random
 * two-digit numbers.
 */
#include "services/parents/gate_question.hpp"

#include <algorithm>

#include "engine/core/random.hpp"

namespace parents {
namespace {

constexpr const char* kUnits[] = {"cero", "uno",  "dos",  "tres",  "cuatro",
                                  "cinco", "seis", "siete", "ocho", "nueve"};
// 10 to 29 are words of their own; from 30 on a number is its tens "y" its units.
constexpr const char* kTeensAndTwenties[] = {
    "diez",       "once",       "doce",         "trece",        "catorce",     "quince",       "dieciséis",
    "diecisiete", "dieciocho",  "diecinueve",   "veinte",       "veintiuno",   "veintidós",    "veintitrés",
    "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
// The first three slots only let the tens digit serve as index; SpanishNumber returns earlier for
// numbers below 30.
constexpr const char* kTens[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta",
                                 "noventa"};

bool TwoDigits(int n) { return n >= 10 && n <= 99; }

template <typename T>
void Shuffle(std::vector<T>& v, engine::Random& random) {
    // Range leaves out its upper bound, so i + 1 lets an element stay in place without indexing
    // past the end.
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(random.Range(0, i + 1))]);
}

// Numbers a quick or careless look would take for the answer.
std::vector<int> LookAlikes(const GateQuestion& q, engine::Random& random) {
    const int tens = q.answer / 10, units = q.answer % 10;
    std::vector<int> near = {q.answer + 10, q.answer - 10, tens * 10 + random.Range(0, 10),
                             random.Range(1, 10) * 10 + units};
    // Only the multiplication sets left. For 7 by 8 this adds 49, 63, 48 and 64, the products with
    // one factor off by one.
    if (q.left > 0)
        for (int d : {-1, 1}) {
            near.push_back(q.left * (q.right + d));
            near.push_back((q.left + d) * q.right);
        }
    Shuffle(near, random);
    // The answer with its digits turned round comes first: the likeliest slip of all.
    near.insert(near.begin(), units * 10 + tens);
    // Candidates may repeat, equal the answer or fall outside two digits (40 turned round gives
    // 4); the caller filters them.
    return near;
}

}  // namespace

std::string SpanishNumber(int n) {
    if (n < 0 || n > 99) return {};
    if (n < 10) return kUnits[n];
    if (n < 30) return kTeensAndTwenties[n - 10];
    const std::string tens = kTens[n / 10];
    // 34 gives "treinta y cuatro", while 40 gives just "cuarenta".
    return n % 10 == 0 ? tens : tens + " y " + kUnits[n % 10];
}

GateQuestion MakeGateQuestion(engine::Random& random, int choices) {
    choices = std::clamp(choices, 2, 8);
    GateQuestion q;
    if (random.Range(0, 2) == 0) {
        q.answer = random.Range(11, 100);
        q.text = "Para continuar, toca el número " + SpanishNumber(q.answer);
    } else {
        // Factors up to nine, with a two-digit product.
        do {
            q.left = random.Range(3, 10);
            q.right = random.Range(3, 10);
        } while (q.left * q.right < 12);
        // Only 3 by 3 falls below 12 and is drawn again, so products run from 12 to 81.
        q.answer = q.left * q.right;
        q.text = "Para continuar, toca el resultado de " + SpanishNumber(q.left) + " por " + SpanishNumber(q.right);
    }
    auto take = [&](int n) {
        // The answer takes one of the places, so four choices mean three wrong numbers. Once those
        // are found, further candidates are ignored, which is why the order from LookAlikes
        // matters.
        if (static_cast<int>(q.wrong.size()) + 1 >= choices || !TwoDigits(n) || n == q.answer) return;
        if (std::find(q.wrong.begin(), q.wrong.end(), n) == q.wrong.end()) q.wrong.push_back(n);
    };
    for (int n : LookAlikes(q, random)) take(n);
    while (static_cast<int>(q.wrong.size()) + 1 < choices) take(random.Range(10, 100));
    // The filling loop ends because at most seven wrong numbers are needed and 89 are possible.
    return q;
}

}  // namespace parents
