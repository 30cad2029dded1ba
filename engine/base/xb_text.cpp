#include "xb_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Text comparison and case conversion for code page 1252, fixed here so that the order of texts
// never depends on the machine's locale. The collation follows the usual rules of a Western
// locale: letters compare by their base letter first (accents and case only break ties),
// lower case sorts before upper case, hyphens and apostrophes are looked at only when everything
// else is equal, punctuation sorts before digits and digits before letters.
namespace {

struct CaseTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> lower{};
};

CaseTables makeCaseTables() {
    CaseTables t;
    for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<uint8_t>(c);
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<uint8_t>(up);
        t.lower[up] = static_cast<uint8_t>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) pair(c, c + 0x20);  // 0xD7/0xF7 are the multiplication and division signs
    pair(0x8A, 0x9A);                      // S caron
    pair(0x8C, 0x9C);                      // OE
    pair(0x8E, 0x9E);                      // Z caron
    pair(0x9F, 0xFF);                      // Y diaeresis
    return t;
}

const CaseTables& caseTables() {
    static const CaseTables t = makeCaseTables();
    return t;
}

// Collation weights of one character: up to two primary weights (for AE, OE and sharp s), an
// accent weight and a case weight. A character without primary weight is ignorable.
struct Weight {
    uint16_t primary[2] = {0, 0};
    uint8_t count = 0;
    uint8_t accent = 0;
    uint8_t upper = 0;
};

constexpr uint16_t kDigitBase = 0x200;
constexpr uint16_t kLetterBase = 0x300;

std::array<Weight, 256> makeWeights() {
    std::array<Weight, 256> w{};
    auto letter = [](char base) {
        return static_cast<uint16_t>(kLetterBase + (base == '~' ? 26 : base - 'A'));
    };
    // Base letters of the upper half; '~' stands for thorn, which sorts after Z.
    const char* const upperHalf[32] = {"A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E",
                                       "E", "I", "I", "I", "I", "D", "N",  "O", "O", "O", "O",
                                       "O", "",  "O", "U", "U", "U", "U",  "Y", "~", "SS"};
    uint16_t symbol = 1;
    for (int c = 0; c < 256; ++c) {
        Weight& x = w[c];
        const uint8_t up = caseTables().upper[c];
        const char* base = nullptr;
        if (c >= 'A' && c <= 'Z') {
            x.primary[0] = letter(static_cast<char>(c));
            x.count = 1;
            x.upper = 1;
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            x.primary[0] = letter(static_cast<char>(c - 0x20));
            x.count = 1;
            continue;
        }
        if (c >= '0' && c <= '9') {
            x.primary[0] = static_cast<uint16_t>(kDigitBase + c - '0');
            x.count = 1;
            continue;
        }
        if (up >= 0xC0 && up <= 0xDF) base = upperHalf[up - 0xC0];
        if (c == 0xDF) base = "SS";
        if (c == 0xFF || c == 0x9F) base = "Y";
        if (c == 0x8A || c == 0x9A) base = "S";
        if (c == 0x8E || c == 0x9E) base = "Z";
        if (c == 0x8C || c == 0x9C) base = "OE";
        if (c == 0x83) base = "F";
        if (c == 0xAA) base = "A";
        if (c == 0xBA) base = "O";
        if (base && *base) {
            for (const char* p = base; *p && x.count < 2; ++p) x.primary[x.count++] = letter(*p);
            x.accent = static_cast<uint8_t>(up);
            x.upper = (up == c && c != 0xDF && c != 0xAA && c != 0xBA) ? 1 : 0;
            continue;
        }
        if (c == 0xB9 || c == 0xB2 || c == 0xB3) {  // superscript one, two, three
            x.primary[0] = static_cast<uint16_t>(kDigitBase + (c == 0xB9 ? 1 : c - 0xB0));
            x.count = 1;
            x.accent = static_cast<uint8_t>(c);
            continue;
        }
        const bool ignorable = c < 0x09 || (c > 0x0D && c < 0x20) || c == 0x7F || c == '-' ||
                               c == '\'' || c == 0xAD || c == 0x81 || c == 0x8D || c == 0x8F ||
                               c == 0x90 || c == 0x9D;
        if (ignorable) continue;
        if (c == 0xA0) {  // no-break space: a space with an accent
            x.primary[0] = w[' '].primary[0];
            x.count = 1;
            x.accent = 1;
            continue;
        }
        x.primary[0] = symbol++;
        x.count = 1;
    }
    return w;
}

const std::array<Weight, 256>& weights() {
    static const std::array<Weight, 256> w = makeWeights();
    return w;
}

int sign(int v) { return (v > 0) - (v < 0); }

// Compares the primary weights of two texts (expansions included).
int comparePrimary(std::string_view a, std::string_view b) {
    const auto& w = weights();
    size_t i = 0, j = 0;
    int ei = 0, ej = 0;
    for (;;) {
        while (i < a.size() && ei >= w[static_cast<uint8_t>(a[i])].count) ++i, ei = 0;
        while (j < b.size() && ej >= w[static_cast<uint8_t>(b[j])].count) ++j, ej = 0;
        if (i >= a.size() || j >= b.size()) return (i < a.size()) - (j < b.size());
        const int pa = w[static_cast<uint8_t>(a[i])].primary[ei++];
        const int pb = w[static_cast<uint8_t>(b[j])].primary[ej++];
        if (pa != pb) return sign(pa - pb);
    }
}

// Compares one per-character level (accent or case) over the characters that carry weight.
template <typename Level>
int compareLevel(std::string_view a, std::string_view b, Level level) {
    const auto& w = weights();
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && w[static_cast<uint8_t>(a[i])].count == 0) ++i;
        while (j < b.size() && w[static_cast<uint8_t>(b[j])].count == 0) ++j;
        if (i >= a.size() || j >= b.size()) return (i < a.size()) - (j < b.size());
        const int la = level(w[static_cast<uint8_t>(a[i++])]);
        const int lb = level(w[static_cast<uint8_t>(b[j++])]);
        if (la != lb) return sign(la - lb);
    }
}

int ignorableCount(std::string_view s) {
    int n = 0;
    for (char c : s) n += weights()[static_cast<uint8_t>(c)].count == 0;
    return n;
}

// Last resort, so that only equal texts compare equal: the bytes themselves.
int compareBytes(std::string_view a, std::string_view b, bool foldCase) {
    const auto& up = caseTables().upper;
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        uint8_t ca = static_cast<uint8_t>(a[k]), cb = static_cast<uint8_t>(b[k]);
        if (foldCase) ca = up[ca], cb = up[cb];
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

int collate(std::string_view a, std::string_view b, bool ignoreCase) {
    if (int r = comparePrimary(a, b)) return r;
    if (int r = compareLevel(a, b, [](const Weight& x) { return int{x.accent}; })) return r;
    if (!ignoreCase)
        if (int r = compareLevel(a, b, [](const Weight& x) { return int{x.upper}; })) return r;
    // Texts equal but for hyphens, apostrophes and the like: fewer of them first.
    if (int r = sign(ignorableCount(a) - ignorableCount(b))) return r;
    return compareBytes(a, b, ignoreCase);
}

}  // namespace

int xbCompareExact(const std::string& a, const std::string& b) { return collate(a, b, false); }

int xbCompareIgnoreCase(const std::string& a, const std::string& b) { return collate(a, b, true); }

int xbCompareExactZ(const char* a, const char* b) { return collate(a ? a : "", b ? b : "", false); }

int xbCompareIgnoreCaseZ(const char* a, const char* b) {
    return collate(a ? a : "", b ? b : "", true);
}

int xbPositionOf(const std::string& needle, const std::string& text) {
    if (needle.empty()) return 0;
    const size_t at = text.find(needle);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

char xbUpperChar(char c) { return static_cast<char>(caseTables().upper[static_cast<uint8_t>(c)]); }

char xbLowerChar(char c) { return static_cast<char>(caseTables().lower[static_cast<uint8_t>(c)]); }

std::string xbUpperCase(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = xbUpperChar(c);
    return out;
}

std::string xbLowerCase(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = xbLowerChar(c);
    return out;
}

int WildcardMatch(const std::string& pattern, const std::string& text) {
    // The length check counts the stars, before any is removed.
    if (pattern.empty() || pattern.size() > text.size()) return 0;
    std::string p = pattern;
    const bool leadingStar = p.front() == '*';
    if (leadingStar) {
        p.erase(0, 1);
        if (p.empty()) return 1;
    }
    if (p.back() == '*') {
        p.pop_back();
        if (p.empty()) return 1;
    }
    std::string copy = text;
    // "?" matches any character at the same position counted from the start of the text; after
    // a leading star it is a plain character.
    if (!leadingStar)
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i] == '?') copy[i] = '?';
    return xbPositionOf(p, copy);
}

namespace {
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string xbTrimRight(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string xbTrimLeft(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    return text.substr(start);
}

std::string xbTrimBoth(const std::string& text) { return xbTrimLeft(xbTrimRight(text)); }

std::string xbUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string xbTrimSpacesRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string xbTrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
