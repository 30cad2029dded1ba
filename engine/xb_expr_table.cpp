/*
 * Binds expressions to one open table. xbMakeTableLink builds a link that carries the table's
 * alias, six table functions and one field variable per field. Each variable is registered under
 * its plain name and its ALIAS.NAME form. The function and variable objects hold a reference to
 * the table and read its current record whenever an expression evaluates them, so the table must
 * outlive the link.
 */
#include "engine/xb_expr_table.h"

#include "engine/xb_expr_nodes.h"
#include "engine/xb_fctn.h"
#include "engine/xb_field.h"
#include "engine/xb_system.h"

TxblDBFFieldVars::TxblDBFFieldVars(GSO_dBaseFld& table, int fieldNumber, const std::string& names)
    : TxbUserDefFieldVar(names, table.FieldWidthAt(fieldNumber)),
      table_(table),
      fieldNumber_(fieldNumber) {}

TxbValueType TxblDBFFieldVars::VarValue(TxbExpValue& value) {
    const int n = fieldNumber_;
    // The field's type letter decides the value type. Character, date, numeric, float, logical and
    // memo fields are mapped; any other type hands back raw text typed as Memo.
    switch (table_.FieldTypeAt(n)) {
        case 'C':
            value.SetText(table_.GetRawAt(n));
            return TxbValueType::Text;
        case 'D':
            value.SetNumber(table_.GetDateAt(n));  // blank gives day 0
            return TxbValueType::Date;
        case 'N':
        case 'F':
            value.SetNumber(table_.GetNumberAt(n));
            return TxbValueType::Number;
        case 'L':
            value.SetLogical(table_.GetLogicalAt(n));
            return TxbValueType::Boolean;
        case 'M': {
            std::string text;
            if (table_.IsMemoField(n) && table_.HasMemo()) text = table_.MemoTextAt(n);
            // Memo text is cut at its first zero byte. A memo field without an open memo file
            // gives empty text.
            text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
            value.SetText(std::move(text));
            return TxbValueType::Text;
        }
        default:
            value.SetText(table_.GetRawAt(n));
            return TxbValueType::Memo;
    }
}

namespace {

// The functions that belong to one table.
class TxblDBFFunction : public TxbUserDefFunction {
  public:
    explicit TxblDBFFunction(GSO_dBaseFld& table) : table_(table) {}

  protected:
    // This is a reference, so each function reads the table's state at the moment it runs.
    GSO_dBaseFld& table_;
};

class TxblDBFRecNo : public TxblDBFFunction {
  public:
    using TxblDBFFunction::TxblDBFFunction;
    std::string FunctionName() const override { return "RECNO"; }
    TxbValueType Execute(TxbExpFunction&, TxbExpValue& slot) override {
        return xbReturnNumber(slot, table_.RecordNumber(), "RECNO");
    }
};

class TxblDBFDeleted : public TxblDBFFunction {
  public:
    using TxblDBFFunction::TxblDBFFunction;
    std::string FunctionName() const override { return "DELETED"; }
    TxbValueType Execute(TxbExpFunction&, TxbExpValue& slot) override {
        return xbReturnLogical(slot, table_.RecordMarkedDeleted());
    }
};

class TxblDBFBOF : public TxblDBFFunction {
  public:
    using TxblDBFFunction::TxblDBFFunction;
    std::string FunctionName() const override { return "BOF"; }
    TxbValueType Execute(TxbExpFunction&, TxbExpValue& slot) override {
        return xbReturnLogical(slot, table_.IsBOF());
    }
};

class TxblDBFEOF : public TxblDBFFunction {
  public:
    using TxblDBFFunction::TxblDBFFunction;
    std::string FunctionName() const override { return "EOF"; }
    TxbValueType Execute(TxbExpFunction&, TxbExpValue& slot) override {
        return xbReturnLogical(slot, table_.IsEOF());
    }
};

class TxblDBFType : public TxblDBFFunction {
  public:
    using TxblDBFFunction::TxblDBFFunction;
    std::string FunctionName() const override { return "TYPE"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // Raises "There is no field name %s" for a name the table lacks.
        const uint8_t* d = table_.FieldDescByName(xbUpperCase(xbTextArg(call, 0, slot)));
        // Byte 11 of a field descriptor is the field's type letter, returned as a one-character
        // text.
        return xbReturnText(slot, std::string(1, static_cast<char>(d[11])));
    }
};

class TxblDBFFieldNo : public TxblDBFFunction {
  public:
    using TxblDBFFunction::TxblDBFFunction;
    std::string FunctionName() const override { return "FIELDNO"; }
    TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot) override {
        // The argument is upper-cased before the lookup, so "name" and "NAME" ask for the same
        // field.
        const int n = table_.FieldNumberOf(xbUpperCase(xbTextArg(call, 0, slot)));
        return xbReturnNumber(slot, n, "FIELDNO");
    }
};

}  // namespace

std::shared_ptr<TxbExpUserLink> xbMakeTableLink(GSO_dBaseFld& table) {
    auto link = std::make_shared<TxbExpUserLink>();
    link->SetAlias(table.Alias());
    link->AddFunction(std::make_unique<TxblDBFRecNo>(table));
    link->AddFunction(std::make_unique<TxblDBFDeleted>(table));
    link->AddFunction(std::make_unique<TxblDBFBOF>(table));
    link->AddFunction(std::make_unique<TxblDBFEOF>(table));
    link->AddFunction(std::make_unique<TxblDBFType>(table));
    link->AddFunction(std::make_unique<TxblDBFFieldNo>(table));
    // Fields are numbered from 1. A field NAME in a table aliased JOB is registered as
    // "NAME;JOB.NAME", so both the plain and the qualified form find it.
    for (int n = 1; n <= table.FieldCount(); ++n) {
        const std::string name = table.FieldNameAt(n);
        link->AddVariable(
            std::make_unique<TxblDBFFieldVars>(table, n, name + ";" + table.Alias() + "." + name));
    }
    return link;
}

std::shared_ptr<TxbUserDefFieldVar> xbMakeFieldVar(GSO_dBaseFld& table, int fieldNumber) {
    // Registered under the plain field name only, without the qualified form and outside any link.
    return std::make_shared<TxblDBFFieldVars>(table, fieldNumber, table.FieldNameAt(fieldNumber));
}
