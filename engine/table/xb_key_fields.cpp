/*
 * Compiles the key expression against the table's expression link, takes the field-node names as
 * one semicolon-separated list, and splits it into upper-cased names.
 */
#include "xb_key_fields.h"

#include "xb_expr_handler.h"
#include "xb_field.h"
#include "xb_system.h"

namespace {
constexpr int kFieldNode = 17;  // node kind of a table field
}

std::vector<std::string> xbKeyFieldNames(GSO_dBaseFld& table, const std::string& keyExpr) {
    TxbExpHandler expression(table.ExpressionLink(), keyExpr);
    const std::string list = expression.NamesOfKind(kFieldNode);
    std::vector<std::string> names;
    size_t from = 0;
    // Each name runs up to its semicolon, and the next search starts just past it.
    for (size_t semi; (semi = list.find(';', from)) != std::string::npos; from = semi + 1)
        names.push_back(xbUpperCase(list.substr(from, semi - from)));
    return names;
}
