#pragma once

#include <string>
#include <vector>

// The main window's tabs in page order; the index is the page's position.
enum PageIndex {
    pgOrders = 0,
    pgReview,
    pgCustomers,
    pgAgencies,
    pgInvoicing,
    pgAccounting,
    pgESheet,
    pgPrint,
    pgCompany,
    kPageCount
};

struct PageDef {
    std::string objectName;  // the tab sheet
    std::string caption;
};

const std::vector<PageDef>& pageDefs();
