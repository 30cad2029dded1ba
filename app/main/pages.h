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
    // The File menu entry that stands for the tab; its keys act only while that entry is
    // enabled. Empty for tabs without one.
    std::string menuEntry;
};

const std::vector<PageDef>& pageDefs();
