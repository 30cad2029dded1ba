/*
 * Finds which table fields a key expression reads, by compiling it against the table and listing
 * its field nodes. It can also cut a key at a "+" so that its leading terms cover a chosen set of
 * fields.
 */
#include "engine/xb_key_fields.h"

#include <set>

#include "engine/xb_error.h"
#include "engine/xb_expr_handler.h"
#include "engine/xb_expr_scan.h"
#include "engine/xb_field.h"
#include "engine/xb_system.h"

namespace {
constexpr int kFieldNode = 17;  // node kind of a table field
}

std::vector<std::string> xbKeyFieldNames(GSO_dBaseFld& table, const std::string& keyExpr) {
    TxbExpHandler expression(table.ExpressionLink(), keyExpr);
    // The list ends each name with ";", as in "ORDER;NAME;". Text after the last ";" is not taken.
    const std::string list = expression.NamesOfKind(kFieldNode);
    std::vector<std::string> names;
    size_t from = 0;
    for (size_t semi; (semi = list.find(';', from)) != std::string::npos; from = semi + 1)
        names.push_back(xbUpperCase(list.substr(from, semi - from)));
    return names;
}

std::string xbKeyPrefixExpression(GSO_dBaseFld& table, const std::string& keyExpr,
                                  const std::vector<std::string>& fields) {
    // Upper-casing both sides makes the match ignore case, and a field given twice counts once.
    std::set<std::string> wanted, seen;
    for (const std::string& f : fields) wanted.insert(xbUpperCase(f));
    const std::vector<std::string> terms = xbSplitArguments(keyExpr, '+');
    std::string prefix;
    // The last term is never taken, so a prefix is always shorter than the key. A term that reads
    // no field joins the prefix without counting toward the wanted fields.
    for (size_t i = 0; i + 1 < terms.size(); ++i) {
        std::vector<std::string> names;
        try {
            names = xbKeyFieldNames(table, terms[i]);
        } catch (const EXbExpression&) {
            return std::string();  // not a term on its own (a "+" inside an operand)
        }
        for (const std::string& name : names) {
            if (!wanted.count(name)) return std::string();
            seen.insert(name);
        }
        prefix += (i ? "+" : "") + terms[i];
        if (seen.size() == wanted.size()) return prefix;
    }
    return std::string();
}
