#include "app/main/pages.h"

const std::vector<PageDef>& pageDefs() {
    static const std::vector<PageDef> pages = {
        {"tsOrders", "Orders", "Orders1"},
        {"tsReview", "Review", "Review1"},
        {"tsCustomers", "Customers", "Customers1"},
        {"tsAgencies", "Agencies", "Agencies1"},
        {"tsInvoice", "Invoicing", "Invoicing1"},
        {"tbAccount", "Accounting", ""},
        {"tsESheet", "eSheet", "QuickEntry1"},
        {"Print", "Print", ""},
        {"Company", "Company", ""},
    };
    return pages;
}
