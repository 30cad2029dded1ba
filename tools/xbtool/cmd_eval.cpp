// xbtool eval: one line per record, "E <recno> <value>", the value of an expression over the
// record in the dump's form for its type.
#include <cstdio>
#include <string>

#include "platform/core/number_format.h"
#include "xb_date.h"
#include "xb_expr_handler.h"
#include "xb_fctn.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

namespace {

std::string valueForm(TxbValueType type, const TxbExpValue& v) {
    switch (type) {
        case TxbValueType::Text:
        case TxbValueType::Memo:
            return "\"" + escapeText(v.Text()) + "\"";
        case TxbValueType::Number:
        case TxbValueType::Integer:
        case TxbValueType::DateTime:
            return numbers::FloatToStr(v.Number());
        case TxbValueType::Date: {
            return dateText(xbDayOf(v.Number()));
        }
        case TxbValueType::Boolean:
            return v.Logical() ? "T" : "F";
        default:
            return "<no value>";
    }
}

}  // namespace

int cmdEval(const Args& args) {
    if (args.size() != 2) throw UsageError{"a table and one expression"};
    auto table = openTable(args[0], true);
    // A text that does not compile ends here with its message.
    TxbExpHandler expression(table->ExpressionLink(), args[1]);
    std::string line;
    for (table->GotoRecord(xbgo::kFirst); !table->IsEOF(); table->GotoRecord(xbgo::kNext)) {
        const TxbValueType type = expression.Evaluate();
        line = "E " + std::to_string(table->RecordNumber()) + " " +
               valueForm(type, expression.Value()) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

}  // namespace xbtool
