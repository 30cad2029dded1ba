/*
 * Maps each PageIndex position to its tab sheet's object name and caption. The list is built once,
 * on the first call.
 */
#include "app/main/pages.h"

const std::vector<PageDef>& pageDefs() {
    static const std::vector<PageDef> pages = {
        {"tsOrders", "Orders"},     {"tsReview", "Review"},     {"tsCustomers", "Customers"},
        {"tsAgencies", "Agencies"}, {"tsInvoice", "Invoicing"}, {"tbAccount", "Accounting"},
        {"tsESheet", "eSheet"},     {"Print", "Print"},         {"Company", "Company"},
    };
    return pages;
}
