/*
 * Built-in expression functions that work on values of any type: emptiness tests, reverse
 * ordering, a conditional, list and range membership, and largest or smallest of several values.
 * Each class reads its arguments one at a time through call.Argument into the one shared slot,
 * which every read overwrites, so a value still needed later is copied out first. The result is
 * then written back into that same slot. xbRegisterLogicFunctions adds one instance of each
 * function to a registry.
 */
#include <cmath>

#include "xb_error.h"
#include "xb_fctn.h"

// Functions over values of any type: EMPTY, DESCEND, IIF, INLIST, BETWEEN, MAX and MIN.

namespace {

bool isTextual(TxbValueType t) { return t == TxbValueType::Text || t == TxbValueType::Memo; }

// The value slot's ordering of two values of one type: texts by byte values, untrimmed.
int compareValues(const TxbExpValue& a, const TxbExpValue& b, TxbValueType type) {
    if (isTextual(type)) {
        int c = a.Text().compare(b.Text());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    double x = a.Number(), y = b.Number();
    return x < y ? -1 : (x > y ? 1 : 0);
}

class TxbUDFEmpty : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "EMPTY"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // The slot's type decides the test; types without a case below count as not empty.
        TxbValueType t = call.Argument(0, TxbValueType::Any, slot);
        bool empty = false;
        switch (t) {
            case TxbValueType::Date:
            case TxbValueType::DateTime:
                // A day number of 0, or one outside the 32-bit range (which xbDayOf maps to 0), is
                // empty, as is the empty-date marker.
                empty = xbIsEmptyDateMarker(slot.Number()) || xbDayOf(slot.Number()) == 0;
                break;
            case TxbValueType::Number:
            case TxbValueType::Integer:
                empty = slot.Number() == 0;
                break;
            case TxbValueType::Text:
                // Only the blank counts as space; a tab is content.
                empty = slot.Text().find_first_not_of(' ') == std::string::npos;
                break;
            case TxbValueType::Boolean:
                empty = !slot.Logical();
                break;
            default:
                break;
        }
        return xbReturnLogical(slot, empty);
    }
};

class TxbUDFDescend : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "DESCEND"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        TxbValueType t = call.Argument(0, TxbValueType::Any, slot);
        switch (t) {
            case TxbValueType::Date:
            case TxbValueType::DateTime:
                // Mirrors the day number about a fixed constant so that later dates sort earlier;
                // the empty-date marker is left unchanged so it stays recognisable.
                if (!xbIsEmptyDateMarker(slot.Number())) slot.SetNumber(5231808 - slot.Number());
                return t;
            case TxbValueType::Number:
            case TxbValueType::Integer:
                // Zero is kept as a positive 0.0 rather than becoming -0.0.
                slot.SetNumber(slot.Number() == 0 ? 0.0 : -slot.Number());
                return t;
            case TxbValueType::Text:
                for (char& c : slot.MutableText())
                    c = static_cast<char>((256 - static_cast<unsigned char>(c)) % 256);
                return t;
            case TxbValueType::Boolean:
                slot.SetLogical(!slot.Logical());
                return t;
            default:
                // Any other argument type gives logical false instead of an error.
                return xbReturnLogical(slot, false);
        }
    }
};

class TxbUDFIIF : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "IIF"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // The condition is requested as Boolean; its value stays in the slot only until the chosen
        // branch overwrites it.
        call.Argument(0, TxbValueType::Boolean, slot);
        int chosen = slot.Logical() ? 1 : 2;  // only the chosen value is evaluated
        TxbValueType t = call.Argument(chosen, TxbValueType::Any, slot);
        if (t == TxbValueType::Empty) slot.Clear();  // not the condition's value
        return t;
    }
};

class TxbUDFInlist : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "INLIST"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        TxbValueType xt = call.Argument(0, TxbValueType::Any, slot);
        // An absent first argument matches nothing.
        if (xt == TxbValueType::Empty) return xbReturnLogical(slot, false);
        // x must be copied, because every later Argument call overwrites slot.
        TxbExpValue x = slot;
        // Only x has its trailing blanks removed: INLIST("ab  ", "ab") is true, but INLIST("ab",
        // "ab ") is false. A Memo x is not trimmed.
        if (xt == TxbValueType::Text) x.SetText(xbTrimRight(x.Text()));
        // The list ends at the first argument that comes back Empty; items after a match are never
        // evaluated.
        for (int i = 1;; ++i) {
            TxbValueType t = call.Argument(i, TxbValueType::Any, slot);
            if (t == TxbValueType::Empty) break;
            if (matches(x, xt, slot, t)) return xbReturnLogical(slot, true);
        }
        return xbReturnLogical(slot, false);
    }

  private:
    // Items of another kind than x never match.
    static bool matches(const TxbExpValue& x, TxbValueType xt, const TxbExpValue& item,
                        TxbValueType t) {
        // Text and Memo compare with each other, byte for byte.
        if (isTextual(xt) && isTextual(t)) return x.Text() == item.Text();
        if (xbIsNumberFamily(xt) && xbIsNumberFamily(t)) return x.Number() == item.Number();
        if (xt == TxbValueType::Boolean && t == TxbValueType::Boolean)
            return x.Logical() == item.Logical();
        return false;
    }
};

class TxbUDFBetween : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "BETWEEN"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        TxbValueType xt = call.Argument(0, TxbValueType::Any, slot);
        // An absent value is never in range, and the bounds are then not evaluated.
        if (xt == TxbValueType::Empty) return xbReturnLogical(slot, false);
        TxbExpValue x = slot;
        // Both bounds are requested with x's type. The upper bound is evaluated even when the
        // lower test already failed.
        call.Argument(1, xt, slot);
        // Inclusive on both ends: low <= x, and then x <= high. Texts compare untrimmed, so "ab "
        // is greater than "ab".
        bool inside = compareValues(slot, x, xt) <= 0;
        call.Argument(2, xt, slot);
        inside = inside && compareValues(x, slot, xt) <= 0;
        return xbReturnLogical(slot, inside);
    }
};

// MAX and MIN: every item must have exactly the type of the first; the first of equal
// values wins.
class TxbUDFExtreme : public TxbUserDefFunction {
  public:
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // Only the error messages use this label.
        const std::string label = FunctionName() == "MAX" ? "Max()" : "Min()";
        TxbValueType type = call.Argument(0, TxbValueType::Any, slot);
        // The first argument is required; it also fixes the type that every other argument must
        // have.
        if (type == TxbValueType::Empty) throw EXbExpression(XbMsg::ValueRequiredFor, {label});
        TxbExpValue best = slot;
        for (int i = 1;; ++i) {
            TxbValueType t = call.Argument(i, TxbValueType::Any, slot);
            if (t == TxbValueType::Empty) break;
            // The type must match exactly, so an Integer after a Number is refused.
            if (t != type) throw EXbExpression(XbMsg::AllArgumentsSameType, {label});
            // better() is strict, so an equal later value does not replace best; this keeps the
            // first of the equal values.
            if (better(compareValues(slot, best, type))) best = slot;
        }
        // The winner goes back into the slot, because the last Argument call overwrote it.
        slot = std::move(best);
        return type;
    }

  protected:
    // Receives compareValues(candidate, best) and returns true when the candidate should replace
    // best.
    virtual bool better(int comparison) const = 0;
};

class TxbUDFMax : public TxbUDFExtreme {
  public:
    std::string FunctionName() const override { return "MAX"; }

  protected:
    bool better(int comparison) const override { return comparison > 0; }
};

class TxbUDFMin : public TxbUDFExtreme {
  public:
    std::string FunctionName() const override { return "MIN"; }

  protected:
    bool better(int comparison) const override { return comparison < 0; }
};

}  // namespace

// Every function is added once, in alphabetical order of class name.
void xbRegisterLogicFunctions(TxbFunctionReg& r) {
    r.Add(std::make_unique<TxbUDFBetween>());
    r.Add(std::make_unique<TxbUDFDescend>());
    r.Add(std::make_unique<TxbUDFEmpty>());
    r.Add(std::make_unique<TxbUDFIIF>());
    r.Add(std::make_unique<TxbUDFInlist>());
    r.Add(std::make_unique<TxbUDFMax>());
    r.Add(std::make_unique<TxbUDFMin>());
}
