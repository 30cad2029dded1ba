/*
 * Tests a 17-character VIN by weighting each character's value, taking the sum modulo 11 and
 * comparing the result with the ninth character. Any other length passes untested.
 */
#include "data/vin_check.h"

#include <array>

namespace {

constexpr size_t kVinLength = 17;
constexpr size_t kCheckDigitPosition = 8;  // the ninth character
// The ninth weight is 0, so the check digit adds nothing to its own sum.
constexpr std::array<int, kVinLength> kWeights = {8, 7, 6, 5, 4, 3, 2, 10, 0,
                                                  9, 8, 7, 6, 5, 4, 3, 2};

// The value of one VIN character, -1 for a character a VIN cannot hold.
int transliterate(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A..Z; 0 marks I, O and Q.
    static constexpr int kLetters[26] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4,
                                         5, 0, 7, 0, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    if (c < 'A' || c > 'Z') return -1;
    int v = kLetters[c - 'A'];
    return v == 0 ? -1 : v;
}

}  // namespace

bool CheckVin(const std::string& vin) {
    // Shorter and longer texts, the empty text included, are not checked.
    if (vin.size() != kVinLength) return true;
    int sum = 0;
    for (size_t i = 0; i < kVinLength; ++i) {
        int v = transliterate(vin[i]);
        if (v < 0) return false;
        sum += v * kWeights[i];
    }
    // Example: "11111111111111111" gives each weight times 1, a sum of 89; 89 % 11 is 1, which
    // matches its ninth character.
    int remainder = sum % 11;
    char expected = remainder == 10 ? 'X' : static_cast<char>('0' + remainder);
    char given = vin[kCheckDigitPosition];
    // Lets a lowercase x stand for X, just as transliterate accepts lowercase letters.
    if (given == 'x') given = 'X';
    return given == expected;
}
