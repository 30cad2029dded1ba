/*
 * Built-in numeric expression functions: single-argument math through a shared base, plus ATN2,
 * MOD, PI, FV, PV and Round. TxbUDFOneNumber reads a Number argument, lets a subclass check its
 * domain, applies a function pointer, and passes the result to xbReturnNumber. xbReturnNumber
 * rejects non-finite results. FV and PV share one argument reader and one annuity formula in
 * TxbUDFFinance. xbRegisterMathFunctions adds one instance of each.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "xb_error.h"
#include "xb_fctn.h"

// Numeric functions: one number in, one number out, plus the two-argument ones and the
// financial functions.

namespace {

// A function of one number; `check` refuses arguments outside the function's domain.
class TxbUDFOneNumber : public TxbUserDefFunction {
  public:
    // Capture-free lambdas convert to the plain function pointer stored here.
    TxbUDFOneNumber(const char* name, double (*fn)(double)) : name_(name), fn_(fn) {}
    std::string FunctionName() const override { return name_; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double x = xbNumberArg(call, 0, slot);
        // check runs before fn_, so an argument outside the domain throws instead of producing
        // NaN.
        check(x);
        return xbReturnNumber(slot, fn_(x), name_);
    }

  protected:
    virtual void check(double) const {}
    const char* name_;
    double (*fn_)(double);
};

class TxbUDFAbsolute : public TxbUDFOneNumber {
  public:
    TxbUDFAbsolute() : TxbUDFOneNumber("ABS", [](double x) { return std::fabs(x); }) {}
};

class TxbUDFArcCos : public TxbUDFOneNumber {
  public:
    TxbUDFArcCos() : TxbUDFOneNumber("ACOS", [](double x) { return std::acos(x); }) {}

  protected:
    void check(double x) const override {
        // name_ is included in the message, so subclasses that reuse this check report under their
        // own name.
        if (std::fabs(x) > 1) throw EXbExpression(XbMsg::ArgumentMustBe, {name_, "-1 to +1"});
    }
};

// Inherits the -1 to +1 domain check. The constructor then replaces the name and function after
// the ArcCos base has been built.
class TxbUDFArcSin : public TxbUDFArcCos {
  public:
    TxbUDFArcSin() {
        name_ = "ASIN";
        fn_ = [](double x) { return std::asin(x); };
    }
};

class TxbUDFArcTan : public TxbUDFOneNumber {
  public:
    TxbUDFArcTan() : TxbUDFOneNumber("ATAN", [](double x) { return std::atan(x); }) {}
};

class TxbUDFCosine : public TxbUDFOneNumber {
  public:
    TxbUDFCosine() : TxbUDFOneNumber("COS", [](double x) { return std::cos(x); }) {}
};

class TxbUDFSin : public TxbUDFOneNumber {
  public:
    TxbUDFSin() : TxbUDFOneNumber("SIN", [](double x) { return std::sin(x); }) {}
};

class TxbUDFTan : public TxbUDFOneNumber {
  public:
    TxbUDFTan() : TxbUDFOneNumber("TAN", [](double x) { return std::tan(x); }) {}
};

class TxbUDFDegToRad : public TxbUDFOneNumber {
  public:
    TxbUDFDegToRad() : TxbUDFOneNumber("DTOR", [](double x) { return x * kXbPi / 180.0; }) {}
};

class TxbUDFRadToDeg : public TxbUDFOneNumber {
  public:
    TxbUDFRadToDeg() : TxbUDFOneNumber("RTOD", [](double x) { return x * 180.0 / kXbPi; }) {}
};

class TxbUDFCeiling : public TxbUDFOneNumber {
  public:
    TxbUDFCeiling() : TxbUDFOneNumber("CEILING", [](double x) { return std::ceil(x); }) {}
};

class TxbUDFFloor : public TxbUDFOneNumber {
  public:
    TxbUDFFloor() : TxbUDFOneNumber("FLOOR", [](double x) { return std::floor(x); }) {}
};

class TxbUDFInt : public TxbUDFOneNumber {
  public:
    TxbUDFInt() : TxbUDFOneNumber("INT", [](double x) { return std::trunc(x); }) {}
};

class TxbUDFLog : public TxbUDFOneNumber {
  public:
    TxbUDFLog() : TxbUDFOneNumber("LOG", [](double x) { return std::log(x); }) {}

  protected:
    void check(double x) const override {
        // Written as !(x > 0) so that NaN is refused as well as zero and negative values.
        if (!(x > 0)) throw EXbExpression(XbMsg::ArgumentMustBe, {name_, "> 0"});
    }
};

// Reuses the x > 0 check; it is reported as LOG10 because name_ is replaced.
class TxbUDFLog10 : public TxbUDFLog {
  public:
    TxbUDFLog10() {
        name_ = "LOG10";
        fn_ = [](double x) { return std::log10(x); };
    }
};

class TxbUDFArcTan2 : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "ATN2"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double y = xbNumberArg(call, 0, slot);
        double x = xbNumberArg(call, 1, slot);
        // Argument order is y then x. atan2 gives a finite angle even when both are 0.
        return xbReturnNumber(slot, std::atan2(y, x), "ATN2");
    }
};

class TxbUDFMod : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "MOD"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // Both operands are truncated first, so MOD(7.9, 2.5) works as MOD(7, 2) and gives 1.
        double n = std::trunc(xbNumberArg(call, 0, slot));
        double m = std::trunc(xbNumberArg(call, 1, slot));
        // The check follows truncation, so a divisor such as 0.4 is also refused.
        if (m == 0) throw EXbExpression(XbMsg::DivisionByZero, {});
        // MOD(-7, 3) gives -1, not 2.
        return xbReturnNumber(slot, std::fmod(n, m), "MOD");  // sign of n
    }
};

class TxbUDFPi : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "PI"; }
    // Any arguments are ignored and never evaluated.
    TxbValueType Execute(TxbExpFunction&, TxbExpValue& slot) override {
        return xbReturnNumber(slot, kXbPi, "PI");
    }
};

// FV and PV share their arguments: payment, rate, periods, the other value and the payment
// time (1: at the start of each period).
class TxbUDFFinance : public TxbUserDefFunction {
  protected:
    struct Terms {
        // q holds (1 + rate) to the power periods. start is 1 for payments made at the start of a
        // period and 0 otherwise.
        double payment, rate, q, other, start;
        int periods;
    };
    Terms read(TxbExpFunction& call, TxbExpValue& slot) const {
        Terms t{};
        t.payment = xbNumberArg(call, 0, slot);
        t.rate = xbNumberArg(call, 1, slot);
        // A fractional period count is truncated: 2.9 periods count as 2.
        t.periods = xbTruncated(xbNumberArg(call, 2, slot));
        // Optional arguments that are missing or not numbers default to 0.
        if (!xbOptionalNumberArg(call, 3, slot, t.other)) t.other = 0;
        double w = 0;
        if (!xbOptionalNumberArg(call, 4, slot, w)) w = 0;
        int when = xbTruncated(w);
        // -1, 0 and 1 all pass this test, but only 1 selects start-of-period payments.
        if (when < -1 || when > 1)
            throw EXbExpression(XbMsg::ArgumentMustBe, {"FV PaymentTime", "0 or 1"});
        t.start = when == 1 ? 1 : 0;
        // Computed once here; every formula that uses it only needs it when rate is nonzero.
        t.q = std::pow(1 + t.rate, t.periods);
        return t;
    }
    // The payments' share: p (1 + rate s) (q - 1) / rate.
    static double payments(const Terms& t) {
        // Example: payment 100, rate 0.1, 2 periods, start 0 gives q 1.21, so the result is 100 ×
        // 0.21 / 0.1 = 210. Divides by rate, so callers use it only when rate is nonzero.
        return t.payment * (1 + t.rate * t.start) * (t.q - 1) / t.rate;
    }
};

class TxbUDFFutureValue : public TxbUDFFinance {
  public:
    std::string FunctionName() const override { return "FV"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        Terms t = read(call, slot);
        // With a zero rate there is no growth, so the result is the other value plus the plain sum
        // of payments. Either way fabs makes the result non-negative.
        double r = t.rate == 0 ? std::fabs(t.other + t.payment * t.periods)
                               : std::fabs(t.other * t.q + payments(t));
        return xbReturnNumber(slot, r, "FV");
    }
};

class TxbUDFPresentValue : public TxbUDFFinance {
  public:
    std::string FunctionName() const override { return "PV"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        Terms t = read(call, slot);
        double r = t.rate == 0 ? std::fabs(t.other + t.payment * t.periods)
                               : std::fabs(t.other + payments(t)) / t.q;
        return xbReturnNumber(slot, r, "PV");
    }
};

// Halves away from zero at m decimals; a negative m rounds to tens, hundreds and so on.
class TxbUDFRound : public TxbUserDefFunction {
  public:
    std::string FunctionName() const override { return "Round"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        double n = xbNumberArg(call, 0, slot);
        double m = 0;
        // The decimals count is rounded to the nearest integer; without a second argument it is 0.
        int places = xbOptionalNumberArg(call, 1, slot, m) ? xbRounded(m) : 0;
        double r;
        if (places > 15) {
            // Above 15 places the value is returned unchanged.
            r = n;  // beyond a double's digits
        } else if (places >= 0) {
            // Formatting with xbFixedText and parsing back rounds half away from zero on the 15
            // significant digits, so 2.675 at 2 places gives 2.68.
            r = std::strtod(xbFixedText(n, places).c_str(), nullptr);
        } else {
            // The exponent is capped at 308 so that the scale stays finite.
            double scale = std::pow(10.0, std::min(-places, 308));
            // Example: 1234.5 at -2 places has scale 100; 12.345 rounds to 12, which gives 1200.
            r = std::strtod(xbFixedText(n / scale, 0).c_str(), nullptr) * scale;
        }
        return xbReturnNumber(slot, r, "Round");
    }
};

}  // namespace

// Every function is added once, in alphabetical order of class name.
void xbRegisterMathFunctions(TxbFunctionReg& r) {
    r.Add(std::make_unique<TxbUDFAbsolute>());
    r.Add(std::make_unique<TxbUDFArcCos>());
    r.Add(std::make_unique<TxbUDFArcSin>());
    r.Add(std::make_unique<TxbUDFArcTan>());
    r.Add(std::make_unique<TxbUDFArcTan2>());
    r.Add(std::make_unique<TxbUDFCeiling>());
    r.Add(std::make_unique<TxbUDFCosine>());
    r.Add(std::make_unique<TxbUDFDegToRad>());
    r.Add(std::make_unique<TxbUDFFloor>());
    r.Add(std::make_unique<TxbUDFFutureValue>());
    r.Add(std::make_unique<TxbUDFInt>());
    r.Add(std::make_unique<TxbUDFLog>());
    r.Add(std::make_unique<TxbUDFLog10>());
    r.Add(std::make_unique<TxbUDFMod>());
    r.Add(std::make_unique<TxbUDFPi>());
    r.Add(std::make_unique<TxbUDFPresentValue>());
    r.Add(std::make_unique<TxbUDFRadToDeg>());
    r.Add(std::make_unique<TxbUDFRound>());
    r.Add(std::make_unique<TxbUDFSin>());
    r.Add(std::make_unique<TxbUDFTan>());
}
