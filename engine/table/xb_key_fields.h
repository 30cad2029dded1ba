#pragma once

#include <string>
#include <vector>

class GSO_dBaseFld;

// The table fields that a key expression reads, upper-cased, in the order they occur in it
// ("STR(ORDER,6)+NAME" gives ORDER, NAME). Raises EXbExpression for a text that does not
// compile against the table.
std::vector<std::string> xbKeyFieldNames(GSO_dBaseFld& table, const std::string& keyExpr);
