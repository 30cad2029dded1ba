/*
 * Holds the table of which menu entries and tab sheets each access level may use, and answers per
 * level. A stored level outside 0-10 is first taken as 0, then the rule's letter at that position
 * decides.
 */
#include "app/main/access_levels.h"

const std::vector<AccessRule>& accessRules() {
    //                                         levels 0 1 2 3 4 5 6 7 8 9 10
    static const std::vector<AccessRule> rules = {
        {"Orders1", false, "nyyyyyyyyyy"},
        {"Review1", false, "nnyyyyyyyyy"},
        {"Customers1", false, "nnnnnnnnyyy"},
        {"Agencies1", false, "nnnnnnnyyyy"},
        {"Newspapers1", false, "nnnnnnnyyyy"},
        {"Invoicing1", false, "nnnnnnnnnyy"},
        {"QuickEntry1", false, "nynyyyyyyyy"},
        {"Users1", false, "nnnnnnnnnny"},
        {"Print1", false, "nnnnyyyyyyy"},
        {"Accounting1", false, "yyynnnnnnyy"},
        {"Invoices1", false, "yyynnyyyyyy"},
        {"SystemLists1", false, "yyynnnnyyyy"},
        {"CustomerList2", false, "yyyyyyynnyy"},
        {"Utilities1", false, "nnynnnnnnyy"},
        {"ReindexDatabases1", false, "yyyyyynnnyy"},
        {"UnmarkBatch1", false, "yyyyyynnnyy"},
        {"FixRPIRecords1", false, "yyyyyynnnyy"},
        {"BackupRestore1", false, "yyyyyynnnyy"},
        {"tsOrders", true, "nyyyyyyyyyy"},
        {"tsReview", true, "nyyyyyyyyyy"},
        {"tsCustomers", true, "nnnnnnnnyyy"},
        {"tsAgencies", true, "nnnnnnnyyyy"},
        {"tsInvoice", true, "nnnnnnnnnyy"},
        {"tbAccount", true, "nnnnnnnnnyy"},
        {"tsESheet", true, "nyyyyyyyyyy"},
        {"Print", true, "nyyyyyyyyyy"},
        {"Company", true, "nnnnnnnnnyy"},
    };
    return rules;
}

int effectiveAccessLevel(int storedLevel) {
    // For example, -1 or 11 both become 0, so an unknown level gets level 0's rights.
    return storedLevel >= 0 && storedLevel <= 10 ? storedLevel : 0;
}

bool accessAllows(const AccessRule& rule, int level) {
    // For example, Users1 "nnnnnnnnnny" gives 'y' at level 10 and 'n' at 9; at() throws
    // std::out_of_range if a string is shorter than the level.
    return rule.allowed.at(static_cast<size_t>(effectiveAccessLevel(level))) == 'y';
}
