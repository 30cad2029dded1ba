#pragma once

#include <string>
#include <vector>

class GSO_dBaseFld;

// The table fields that a key expression reads, upper-cased, in the order they occur in it
// ("STR(ORDER,6)+NAME" gives ORDER, NAME). Raises EXbExpression for a text that does not
// compile against the table.
std::vector<std::string> xbKeyFieldNames(GSO_dBaseFld& table, const std::string& keyExpr);

// The leading terms of a key expression's concatenation ("CODE+STR(ORDER,6)" gives "CODE" for
// the field CODE) that read exactly the given fields; empty when the key cannot be cut there
// (another field comes first, or the fields are spread over the whole key).
std::string xbKeyPrefixExpression(GSO_dBaseFld& table, const std::string& keyExpr,
                                  const std::vector<std::string>& fields);
