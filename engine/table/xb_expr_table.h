#pragma once

#include <memory>
#include <string>

#include "xb_expr_registry.h"

class GSO_dBaseFld;

// One field of an open table as a named value: its value is read from the table's current
// record buffer each time an expression is evaluated.
class TxblDBFFieldVars : public TxbUserDefFieldVar {
  public:
    // `names`: the field name, or "FIELD;ALIAS.FIELD" for the one the link registers.
    TxblDBFFieldVars(GSO_dBaseFld& table, int fieldNumber, const std::string& names);
    int VarKind() const override { return 17; }
    TxbValueType VarValue(TxbExpValue& value) override;
    const GSO_dBaseFld& Table() const { return table_; }
    int FieldNumber() const { return fieldNumber_; }

  private:
    GSO_dBaseFld& table_;
    int fieldNumber_;
};

// The link of an open table: RECNO, DELETED, BOF, EOF, TYPE and FIELDNO, and every field
// under its name and under ALIAS.FIELD (the second of two equal names is not registered).
std::shared_ptr<TxbExpUserLink> xbMakeTableLink(GSO_dBaseFld& table);
// The field variable that a field keeps for itself, named like the field.
std::shared_ptr<TxbUserDefFieldVar> xbMakeFieldVar(GSO_dBaseFld& table, int fieldNumber);
