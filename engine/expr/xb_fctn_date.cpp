/*
 * Supplies CTOD, DATE, DTOS, DTOC and DOW; each reads its arguments into the one slot it is given
 * through the shared argument helpers, leaves its result in that slot, and leaves all calendar
 * work to the object that xbDate() returns.
 */
#include "xb_date.h"
#include "xb_fctn.h"

// Date functions. Dates are Julian day numbers; CTOD of a text of length 0 gives the
// empty-date marker, which every function here treats as no date.

namespace {

// A day number at or below 0, which xbDayOf also gives for out-of-range values, counts as no date
// as well as the marker does.
bool noDate(double d) { return xbIsEmptyDateMarker(d) || xbDayOf(d) <= 0; }

class TxbUDFCTOD : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "CTOD"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        std::string t = xbTextArg(call, 0, slot);
        // Only a text of length 0 gives the marker; any other text is converted by TextToDay.
        slot.SetNumber(t.empty() ? kXbEmptyDateMarker : xbDate().TextToDay(t));
        return TxbValueType::Date;
    }
};

class TxbUDFDate : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "DATE"; }
    TxbValueType Execute(TxbExpFunction&, TxbExpValue& slot) override {
        slot.SetNumber(xbDate().TodayDay());
        return TxbValueType::Date;
    }
};

class TxbUDFDTOS : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "DTOS"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double d = xbDateArg(call, 0, slot);
        // No date gives 8 blanks, the width of the stored form.
        return xbReturnText(slot,
                            noDate(d) ? std::string(8, ' ') : xbDate().DayToStored(xbDayOf(d)));
    }
};

class TxbUDFDTOC : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "DTOC"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double d = xbDateArg(call, 0, slot);
        double k = 0;
        // The stored form is chosen only when a second argument is there, is of the number family
        // and rounds to 1, so 1.4 selects it and 2 does not.
        bool stored = xbOptionalNumberArg(call, 1, slot, k) && xbRounded(k) == 1;
        const TxbDBFDate& dates = xbDate();
        std::string text;
        if (xbIsEmptyDateMarker(d)) {
            text = dates.DayToLocal(0);  // blanks as long as the format, with k = 1 too
        } else if (stored) {
            // Unlike DTOS and DOW, this branch does not test noDate, so a day of 0 or below goes
            // to the formatter unchanged.
            text = dates.DayToStored(xbDayOf(d));
        } else {
            text = dates.DayToLocal(xbDayOf(d));
        }
        return xbReturnText(slot, std::move(text));
    }
};

class TxbUDFDOW : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "DOW"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double d = xbDateArg(call, 0, slot);
        // No date gives 0 in place of a weekday.
        return xbReturnNumber(slot, noDate(d) ? 0 : xbDate().DayOfWeekOf(xbDayOf(d)), "DOW");
    }
};

}  // namespace

void xbRegisterDateFunctions(TxbFunctionReg& r) {
    r.Add(std::make_unique<TxbUDFCTOD>());
    r.Add(std::make_unique<TxbUDFDate>());
    r.Add(std::make_unique<TxbUDFDOW>());
    r.Add(std::make_unique<TxbUDFDTOC>());
    r.Add(std::make_unique<TxbUDFDTOS>());
}
