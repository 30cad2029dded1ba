// Compiles the program's own filters once and evaluates them many times against values held
// in memory, as a filter build does once per record.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "xb_date.h"
#include "xb_expr_handler.h"

namespace {

// A variable that answers every lookup with the type and value it was built with, so evaluation
// reads memory instead of a table record.
class MemoryVar : public TxbUserDefFieldVar {
  public:
    MemoryVar(const std::string& name, TxbValueType type, TxbExpValue value, int width)
        : TxbUserDefFieldVar(name, width), type_(type), value_(std::move(value)) {}
    int VarKind() const override { return 17; }
    // Copies the held value into the caller's slot on each call and reports the fixed type.
    TxbValueType VarValue(TxbExpValue& value) override {
        value = value_;
        return type_;
    }

  private:
    TxbValueType type_;
    TxbExpValue value_;
};

TxbExpValue textValue(const std::string& s) {
    TxbExpValue v;
    v.SetText(s);
    return v;
}

TxbExpValue numberValue(double x) {
    TxbExpValue v;
    v.SetNumber(x);
    return v;
}

}  // namespace

int main() {
    TxbExpUserLink link;
    // HOLD is padded to its width of 4; LEFT(HOLD,1) sees S, which passes the HOLD tests of both
    // filters.
    link.AddVariable(std::make_unique<MemoryVar>("HOLD", TxbValueType::Text, textValue("SV  "), 4));
    // SALE holds the day number of 18991230, so the test LEFT(DTOS(SALE),4) = '1899' in the first
    // filter can hold without the date being empty.
    link.AddVariable(std::make_unique<MemoryVar>("SALE", TxbValueType::Date,
                                                 numberValue(xbDate().TextToDay("18991230")), 8));
    link.AddVariable(std::make_unique<MemoryVar>("REQUEST", TxbValueType::Date, numberValue(0), 8));
    const char* filters[] = {
        "((EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND (LEFT(HOLD,1) <> 'C') AND "
        "(LEFT(HOLD,1) <> 'A'))",
        "(Empty(REQUEST) .or. LEFT(DTOS(REQUEST),4) = '1899') .and. (Left(HOLD,1) = 'S' .or. "
        "Left(HOLD,1) = 'L' .or. Left(HOLD,1) = 'V' .or. Left(HOLD,1) = 'T' .or. "
        "Left(HOLD,1) = 'N')",
    };
    const int kRuns = 1000000;
    for (const char* text : filters) {
        // The clock starts before the handler is built, so each printed time includes one compile
        // besides the million evaluations.
        auto start = std::chrono::steady_clock::now();
        TxbExpHandler h(&link, text);
        long passed = 0;
        for (int i = 0; i < kRuns; ++i) {
            h.Evaluate();
            // Adds one for each evaluation whose logical result is true.
            passed += h.Value().Logical();
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // %.40s prints only the first 40 characters of the filter text.
        std::printf("%d evaluations in %.3f s (%.0f per second, %ld true): %.40s...\n", kRuns,
                    seconds, kRuns / seconds, passed, text);
    }
    return 0;
}
