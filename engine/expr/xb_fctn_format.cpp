/*
 * Supplies STR, STRZERO and the three PAD functions. STRZERO reuses STR's formatting and then
 * turns its leading blanks into zeros, and the PAD variants share one reading routine that differs
 * only in where place puts the fill. Every function reads its arguments into the one slot it also
 * returns through, so each argument is copied into a local before the next is read.
 */
#include <algorithm>

#include "xb_error.h"
#include "xb_fctn.h"

// Number-to-text and padding functions.

namespace {

class TxbUDFStr : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "STR"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        return xbReturnText(slot, format(call, slot));
    }

  protected:
    std::string format(TxbExpFunction& call, TxbExpValue& slot) const {
        double n = xbNumberArg(call, 0, slot);
        double w = 0, d = 0;
        int width, decimals = 0;
        // Decimals are read only when a width was given; with no width the text has no decimals.
        if (xbOptionalNumberArg(call, 1, slot, w)) {
            width = xbRounded(w);
            if (xbOptionalNumberArg(call, 2, slot, d)) decimals = std::max(xbRounded(d), 0);
        } else {
            TxbExpUserLink* link = call.Link();
            // With no link the width is 10; a negative default from the link means the width of
            // the first argument's node.
            width = link ? link->DefaultStrWidth() : 10;
            if (width < 0) width = call.ArgumentWidth(0);
        }
        // A width of zero or less gives an empty text.
        if (width <= 0) return std::string();
        xbCheckTextLength(width, FunctionName());
        // Decimals cannot exceed the width; STR(3.14159, 6, 2) gives "3.14", padded on the left to
        // "  3.14".
        std::string text = xbFixedText(n, std::min(decimals, width));
        // A number that does not fit is shown as asterisks across the width, so STR(12345, 3)
        // gives "***".
        if (static_cast<int>(text.size()) > width) return std::string(width, '*');
        return std::string(width - text.size(), ' ') + text;
    }
};

class TxbUDFStrZero : public TxbUDFStr {
  public:
    std::string FunctionName() const override { return "STRZERO"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string text = format(call, slot);
        // Only the leading run of blanks changes, so "  3.14" becomes "003.14".
        for (char& c : text) {
            if (c != ' ') break;
            c = '0';
        }
        return xbReturnText(slot, std::move(text));
    }
};

// The PAD functions read the fill, the value and the width on every call and keep them in
// locals, so a PAD call nested in another's argument cannot disturb the outer one.
class TxbUDFPadMain : public TxbUserDefFunction {
  public:
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        char fill = ' ';
        // The fill comes first and is copied into a char, since the next Argument call overwrites
        // the slot.
        TxbValueType ft = call.Argument(2, TxbValueType::Any, slot);
        if (ft != TxbValueType::Empty) {
            // A fill must be a text of exactly one character.
            if (ft != TxbValueType::Text || slot.Text().size() != 1)
                throw EXbExpression(XbMsg::ValueRequiredInvalid, {"Char"});
            fill = slot.Text()[0];
        }
        if (call.Argument(0, TxbValueType::Any, slot) == TxbValueType::Empty)
            throw EXbExpression(XbMsg::NeededForArgument, {"Value", "1", "Pad"});
        std::string text = slot.AsText();
        int width = xbRounded(xbNumberArg(call, 1, slot));
        // A text already at least as long as the width is returned whole, not cut.
        if (static_cast<int>(text.size()) >= width) return xbReturnText(slot, std::move(text));
        xbCheckTextLength(width, FunctionName());
        return xbReturnText(slot, place(text, fill, width));
    }

  protected:
    virtual std::string place(const std::string& text, char fill, int width) const = 0;
};

class TxbUDFPadL : public TxbUDFPadMain {
  public:
    std::string FunctionName() const override { return "PADL"; }

  protected:
    std::string place(const std::string& text, char fill, int width) const override {
        return std::string(width - text.size(), fill) + text;
    }
};

class TxbUDFPadR : public TxbUDFPadMain {
  public:
    std::string FunctionName() const override { return "PADR"; }

  protected:
    std::string place(const std::string& text, char fill, int width) const override {
        return text + std::string(width - text.size(), fill);
    }
};

class TxbUDFPadC : public TxbUDFPadMain {
  public:
    std::string FunctionName() const override { return "PADC"; }

  protected:
    std::string place(const std::string& text, char fill, int width) const override {
        // Any odd fill character goes after the text: "AB" at width 5 with '*' gives "*AB**".
        size_t before = (width - text.size()) / 2;
        return std::string(before, fill) + text + std::string(width - text.size() - before, fill);
    }
};

}  // namespace

void xbRegisterFormatFunctions(TxbFunctionReg& r) {
    r.Add(std::make_unique<TxbUDFPadC>());
    r.Add(std::make_unique<TxbUDFPadL>());
    r.Add(std::make_unique<TxbUDFPadR>());
    r.Add(std::make_unique<TxbUDFStr>());
    r.Add(std::make_unique<TxbUDFStrZero>());
}
