/*
 * Built-in text expression functions. Most map one text to another through TxbUDFTextToText and a
 * plain function pointer; others measure text, convert between bytes and codes, cut, search,
 * replace and parse numbers. Arguments are read in order through the shared slot, and some are
 * read before any early return, so every argument is always evaluated. Lengths and positions count
 * bytes, with positions starting at 1. xbRegisterTextFunctions adds one instance of each.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/number_format.h"
#include "xb_error.h"
#include "xb_fctn.h"
#include "xb_text.h"

// Text functions: trimming, case, cutting, searching and replacing.

namespace {

// A function of one text giving a text.
class TxbUDFTextToText : public TxbUserDefFunction {
  public:
    TxbUDFTextToText(const char* name, std::string (*fn)(const std::string&))
        : name_(name), fn_(fn) {}
    std::string FunctionName() const override { return name_; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // The argument text is moved out of the slot, passed to fn_, and the result is written
        // back into the same slot.
        return xbReturnText(slot, fn_(xbTextArg(call, 0, slot)));
    }

  private:
    const char* name_;
    std::string (*fn_)(const std::string&);
};

class TxbUDFTrim : public TxbUDFTextToText {
  public:
    TxbUDFTrim() : TxbUDFTextToText("TRIM", xbTrimRight) {}

  protected:
    // Lets RTRIM reuse the same right trim under its own name.
    explicit TxbUDFTrim(const char* name) : TxbUDFTextToText(name, xbTrimRight) {}
};

class TxbUDFRTrim : public TxbUDFTrim {
  public:
    TxbUDFRTrim() : TxbUDFTrim("RTRIM") {}
};

class TxbUDFLTrim : public TxbUDFTextToText {
  public:
    TxbUDFLTrim() : TxbUDFTextToText("LTRIM", xbTrimLeft) {}
};

class TxbUDFAllTrim : public TxbUDFTextToText {
  public:
    TxbUDFAllTrim() : TxbUDFTextToText("ALLTRIM", xbTrimBoth) {}
};

class TxbUDFUpper : public TxbUDFTextToText {
  public:
    TxbUDFUpper() : TxbUDFTextToText("UPPER", xbUpperCase) {}
};

class TxbUDFLower : public TxbUDFTextToText {
  public:
    TxbUDFLower() : TxbUDFTextToText("LOWER", xbLowerCase) {}
};

bool startsWord(unsigned char previous) {
    static const char kSeparators[] = " !\"#$%&()*+,-./:;<=>?@[\\]^_{|}~\x7f";
    // Byte 0 is excluded first, because strchr would match the list's terminating NUL.
    return previous != 0 && std::strchr(kSeparators, previous) != nullptr;
}

// Upper-cases the first byte and each byte that follows a separator, and lower-cases the rest.
// Apostrophes are not separators, so "O'NEIL" becomes "O'neil". Indexing by i requires xbUpperCase
// and xbLowerCase to keep the text's length byte for byte.
std::string proper(const std::string& text) {
    std::string upper = xbUpperCase(text), lower = xbLowerCase(text), out = lower;
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || startsWord(static_cast<unsigned char>(text[i - 1]))) out[i] = upper[i];
    return out;
}

class TxbUDFProper : public TxbUDFTextToText {
  public:
    TxbUDFProper() : TxbUDFTextToText("PROPER", proper) {}
};

// Letters without a code (vowels, H, W, Y) and every non-letter give 0, which soundex drops.
char soundexDigit(char c) {
    switch (c) {
        case 'B':
        case 'F':
        case 'P':
        case 'V':
            return '1';
        case 'C':
        case 'G':
        case 'J':
        case 'K':
        case 'Q':
        case 'S':
        case 'X':
        case 'Z':
            return '2';
        case 'D':
        case 'T':
            return '3';
        case 'L':
            return '4';
        case 'M':
        case 'N':
            return '5';
        case 'R':
            return '6';
        default:
            return 0;
    }
}

// Example: ROBERT gives R, then 1, 6, 3 for B, R, T, so the code is R163. An empty text gives
// "0000".
std::string soundex(const std::string& text) {
    std::string t = xbUpperAscii(text);
    if (t.empty()) return "0000";
    // The first character is kept as it is, even if it is not a letter.
    std::string code(1, t[0]);
    for (size_t i = 1; i < t.size(); ++i)
        if (char d = soundexDigit(t[i])) code += d;
    std::string out;
    // Removing vowels before collapsing also merges equal codes separated by a vowel: BABAB
    // becomes B, 1, 1, which gives B100.
    for (char c : code)
        if (out.empty() || out.back() != c) out += c;
    // Padded with zeros and cut to four characters.
    return (out + "0000").substr(0, 4);
}

class TxbUDFSoundex : public TxbUDFTextToText {
  public:
    TxbUDFSoundex() : TxbUDFTextToText("SOUNDEX", soundex) {}
};

class TxbUDFLen : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "LEN"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // Counts bytes, trailing blanks included.
        return xbReturnNumber(slot, static_cast<double>(xbTextArg(call, 0, slot).size()), "LEN");
    }
};

class TxbUDFAsc : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "ASC"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string t = xbTextArg(call, 0, slot);
        // Gives the first byte as 0..255; an empty text gives 0.
        return xbReturnNumber(slot, t.empty() ? 0 : static_cast<unsigned char>(t[0]), "ASC");
    }
};

class TxbUDFChr : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "CHR"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // The code is rounded, so 65.6 gives 66; values outside 0..255 throw.
        int code = xbRounded(xbNumberArg(call, 0, slot));
        if (code < 0 || code > 255) throw EXbExpression(XbMsg::ValueRequiredInvalid, {"Byte"});
        return xbReturnText(slot, std::string(1, static_cast<char>(code)));
    }
};

class TxbUDFSpace : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "SPACE"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        int n = xbTruncated(xbNumberArg(call, 0, slot));
        // The length is checked first and negative values are then clamped, so SPACE(-3) gives an
        // empty text.
        xbCheckTextLength(n, "SPACE");
        return xbReturnText(slot, std::string(std::max(n, 0), ' '));
    }
};

class TxbUDFLeft : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "LEFT"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string t = xbTextArg(call, 0, slot);
        // A negative count gives an empty text.
        int n = std::max(xbTruncated(xbNumberArg(call, 1, slot)), 0);
        xbCheckTextLength(n, "LEFT");
        t.resize(n, ' ');  // a shorter text is widened with blanks
        return xbReturnText(slot, std::move(t));
    }
};

class TxbUDFRight : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "RIGHT"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string t = xbTextArg(call, 0, slot);
        int n = xbTruncated(xbNumberArg(call, 1, slot));
        if (n <= 0) return xbReturnText(slot, std::string());
        // A count at or beyond the length returns the whole text, without the padding that LEFT
        // adds.
        if (static_cast<size_t>(n) >= t.size()) return xbReturnText(slot, std::move(t));
        return xbReturnText(slot, t.substr(t.size() - n));
    }
};

class TxbUDFSubStr : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "SUBSTR"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string t = xbTextArg(call, 0, slot);
        int start = xbTruncated(xbNumberArg(call, 1, slot));
        double m = 0;
        // The count is read before the checks below, so it is evaluated even when the result is
        // empty.
        bool counted = xbOptionalNumberArg(call, 2, slot, m);
        // A start of 0 or past the end gives an empty text; a negative start counts as 1.
        if (start == 0 || start > static_cast<int>(t.size())) return xbReturnText(slot, "");
        if (start < 0) start = 1;
        size_t from = static_cast<size_t>(start - 1);
        size_t count = t.size() - from;
        // A negative count gives an empty text. Example: SUBSTR("hello", 2, 3) gives from 1 and
        // count min(4, 3), which is "ell".
        if (counted) count = std::min(count, static_cast<size_t>(std::max(xbTruncated(m), 0)));
        return xbReturnText(slot, t.substr(from, count));
    }
};

// AT and ATC: the position of the k-th occurrence, occurrences may overlap; fewer than k
// occurrences give the last one found.
class TxbUDFAt : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "AT"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // The first argument is what is searched for; the second is the text searched in.
        std::string s = xbTextArg(call, 0, slot);
        std::string t = xbTextArg(call, 1, slot);
        double k = 1;
        int wanted = xbOptionalNumberArg(call, 2, slot, k) ? xbTruncated(k) : 1;
        if (ignoreCase()) {
            // Only ASCII letters are folded for ATC.
            s = xbUpperAscii(std::move(s));
            t = xbUpperAscii(std::move(t));
        }
        return xbReturnNumber(slot, position(s, t, wanted), FunctionName());
    }

  protected:
    virtual bool ignoreCase() const { return false; }

  private:
    static double position(const std::string& s, const std::string& t, int wanted) {
        // An empty search text, or an occurrence number below 1, gives 0.
        if (s.empty() || wanted < 1) return 0;
        size_t found = std::string::npos, from = 0;
        for (int i = 0; i < wanted; ++i) {
            size_t at = t.find(s, from);
            if (at == std::string::npos) break;
            found = at;
            // The next search starts one byte on, so matches may overlap: AT("aa", "aaaa", 2)
            // gives 2, and asking for the 5th gives 3, the last one found.
            from = at + 1;
        }
        return found == std::string::npos ? 0 : static_cast<double>(found + 1);
    }
};

class TxbUDFAtC : public TxbUDFAt {
  public:
    std::string FunctionName() const override { return "ATC"; }

  protected:
    bool ignoreCase() const override { return true; }
};

class TxbUDFStrTran : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "STRTRAN"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string t = xbTextArg(call, 0, slot);
        std::string s = xbTextArg(call, 1, slot);
        std::string r;
        // A missing or non-text replacement counts as empty, so the matches are deleted.
        if (call.Argument(2, TxbValueType::Any, slot) == TxbValueType::Text) r = slot.Text();
        double k = 1, c = 0;
        // first is the number of the first occurrence to replace; earlier ones are copied back
        // unchanged. A count is used only when the fifth argument is numeric.
        int first = xbOptionalNumberArg(call, 3, slot, k) ? xbTruncated(k) : 1;
        bool limited = xbOptionalNumberArg(call, 4, slot, c);
        // With a count of 0 or less, nothing is replaced.
        int most = limited ? xbTruncated(c) : 0;
        // All arguments have been evaluated by this point, even when the text or the search text
        // is empty.
        if (t.empty() || s.empty()) return xbReturnText(slot, std::move(t));
        std::string out;
        size_t from = 0;
        int occurrence = 0, replaced = 0;
        for (;;) {
            size_t at = t.find(s, from);
            // Scanning stops at the count once that many replacements are made, and the rest of
            // the text is copied as it is.
            if (at == std::string::npos || (limited && replaced >= most)) break;
            ++occurrence;
            out.append(t, from, at - from);
            if (occurrence >= first) {
                // Checks the output built so far plus this replacement; the remaining tail is not
                // counted.
                xbCheckTextLength(static_cast<double>(out.size()) + r.size(), "STRTRAN");
                out += r;
                ++replaced;
            } else {
                out += s;
            }
            // Unlike AT, matches do not overlap: STRTRAN("a-b-c", "-", "+", 2) gives "a-b+c".
            from = at + s.size();
        }
        out.append(t, from, std::string::npos);
        return xbReturnText(slot, std::move(out));
    }
};

class TxbUDFVal : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "VAL"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double x = 0;
        // Surrounding blanks are trimmed before parsing; text that does not parse gives 0.
        if (!numbers::TryStrToFloat(xbTrimBoth(xbTextArg(call, 0, slot)), x)) x = 0;
        // A parsed infinity or NaN also gives 0 instead of an overflow error.
        return xbReturnNumber(slot, std::isfinite(x) ? x : 0, "VAL");
    }
};

}  // namespace

// Every function is added once, in alphabetical order of class name.
void xbRegisterTextFunctions(TxbFunctionReg& r) {
    r.Add(std::make_unique<TxbUDFAllTrim>());
    r.Add(std::make_unique<TxbUDFAsc>());
    r.Add(std::make_unique<TxbUDFAt>());
    r.Add(std::make_unique<TxbUDFAtC>());
    r.Add(std::make_unique<TxbUDFChr>());
    r.Add(std::make_unique<TxbUDFLeft>());
    r.Add(std::make_unique<TxbUDFLen>());
    r.Add(std::make_unique<TxbUDFLower>());
    r.Add(std::make_unique<TxbUDFLTrim>());
    r.Add(std::make_unique<TxbUDFProper>());
    r.Add(std::make_unique<TxbUDFRight>());
    r.Add(std::make_unique<TxbUDFRTrim>());
    r.Add(std::make_unique<TxbUDFSoundex>());
    r.Add(std::make_unique<TxbUDFSpace>());
    r.Add(std::make_unique<TxbUDFStrTran>());
    r.Add(std::make_unique<TxbUDFSubStr>());
    r.Add(std::make_unique<TxbUDFTrim>());
    r.Add(std::make_unique<TxbUDFUpper>());
    r.Add(std::make_unique<TxbUDFVal>());
}
