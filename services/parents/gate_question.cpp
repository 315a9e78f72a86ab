#include "services/parents/gate_question.hpp"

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
constexpr const char* kTens[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta",
                                 "noventa"};
// 100 alone is "cien"; followed by more it is "ciento".
constexpr const char* kHundreds[] = {"",           "ciento",      "doscientos", "trescientos",
                                     "cuatrocientos", "quinientos", "seiscientos", "setecientos",
                                     "ochocientos", "novecientos"};

std::string BelowHundred(int n) {
    if (n < 10) return kUnits[n];
    if (n < 30) return kTeensAndTwenties[n - 10];
    const std::string tens = kTens[n / 10];
    return n % 10 == 0 ? tens : tens + " y " + kUnits[n % 10];
}

}  // namespace

std::string SpanishNumber(int n) {
    if (n < 0 || n > 999) return {};
    if (n < 100) return BelowHundred(n);
    if (n == 100) return "cien";
    const std::string hundreds = kHundreds[n / 100];
    return n % 100 == 0 ? hundreds : hundreds + " " + BelowHundred(n % 100);
}

GateQuestion MakeGateQuestion(engine::Random& random) {
    GateQuestion q;
    if (random.Range(0, 2) == 0) {
        q.answer = random.Range(100, 1000);
        q.text = "Para continuar, escribe el número " + SpanishNumber(q.answer);
    } else {
        // A two-digit number by one digit, with a three-digit product: sums a grown-up does in
        // the head.
        do {
            q.left = random.Range(12, 100);
            q.right = random.Range(3, 10);
        } while (q.left * q.right < 100);
        q.answer = q.left * q.right;
        q.text = "Para continuar, escribe el resultado de " + SpanishNumber(q.left) + " por " + SpanishNumber(q.right);
    }
    return q;
}

}  // namespace parents
