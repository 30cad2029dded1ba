/*
 * Exposes a table's fields to the expression engine. Each field becomes a variable that reads the
 * table's current record each time it is evaluated, so compiled filters and keys follow record
 * moves without being rebuilt.
 */
#include "support/table_link.h"

#include <memory>

#include "engine/xb_expr_registry.h"
#include "engine/xb_field.h"

namespace {

class FieldVar : public TxbUserDefFieldVar {
public:
    FieldVar(GSO_dBaseFld& table, int n)
        : TxbUserDefFieldVar(table.FieldNameAt(n), table.FieldWidthAt(n)), table_(table), n_(n) {}
    int VarKind() const override { return 17; }
    TxbValueType VarValue(TxbExpValue& value) override {
        switch (table_.FieldTypeAt(n_)) {
            case 'N':
            case 'F':
                value.SetNumber(table_.GetNumberAt(n_));
                return TxbValueType::Number;
            case 'D':
                // A date field is handed over as a number but typed as a Date.
                value.SetNumber(table_.GetDateAt(n_));
                return TxbValueType::Date;
            case 'L':
                value.SetLogical(table_.GetLogicalAt(n_));
                return TxbValueType::Boolean;
            default:
                // Every other type gives the field's raw text, unconverted.
                value.SetText(table_.GetRawAt(n_));
                return TxbValueType::Text;
        }
    }

private:
    GSO_dBaseFld& table_;
    int n_;
};

}  // namespace

void AttachFieldLink(GSO_dBaseFld& table) {
    // An existing link is kept, so a second call adds no variables.
    if (table.ExpressionLink() != nullptr) return;
    auto link = std::make_shared<TxbExpUserLink>();
    for (int n = 1; n <= table.FieldCount(); ++n)
        link->AddVariable(std::make_unique<FieldVar>(table, n));
    // The variables hold a reference to the table, and the table keeps the link they live in.
    table.SetExpressionLink(link);
}
