/*
 * Maps a tab, a key and the Ctrl state to a handler name in one table searched front to back;
 * FormKeyDown passes the name found to the handler table.
 */
#include "app/main/key_map.h"

#include <Qt>

#include "app/main/pages.h"

const std::vector<KeyBinding>& keyMap() {
    using K = Qt::Key;
    // Built once, on the first call. Each entry is page, key, Ctrl flag and handler name. The same
    // key differs by Ctrl: PageUp alone moves to the prior record, Ctrl+PageUp to the first.
    // Letter keys are listed only with Ctrl, so typing letters into a box runs nothing.
    static const std::vector<KeyBinding> map = {
        {pgOrders, K::Key_Escape, false, "OrdersEscape"},
        {pgOrders, K::Key_PageUp, false, "btnOrdPriorClick"},
        {pgOrders, K::Key_PageDown, false, "btnOrdNextClick"},
        {pgOrders, K::Key_F2, false, "btnEditRLIClick"},
        {pgOrders, K::Key_F8, false, "btnOrdResetClick"},
        {pgOrders, K::Key_PageUp, true, "btnOrdFirstClick"},
        {pgOrders, K::Key_PageDown, true, "btnOrdLastClick"},
        {pgOrders, K::Key_Insert, true, "btnOrdAddClick"},
        {pgOrders, K::Key_F, true, "btnOrdFindClick"},
        {pgOrders, K::Key_P, true, "btnOrdPrintClick"},
        {pgOrders, K::Key_R, true, "btnOrdReRunClick"},
        {pgOrders, K::Key_S, true, "btnOrdSaveClick"},

        {pgReview, K::Key_Escape, false, "btnRVCancelClick"},
        {pgReview, K::Key_PageUp, false, "btnRvPriorClick"},
        {pgReview, K::Key_PageDown, false, "btnRvNextClick"},
        {pgReview, K::Key_PageUp, true, "btnRvFirstClick"},
        {pgReview, K::Key_PageDown, true, "btnRVLastClick"},
        {pgReview, K::Key_F, true, "btnRVFindClick"},
        {pgReview, K::Key_P, true, "btnRVPrintClick"},
        {pgReview, K::Key_R, true, "btnRVRerunClick"},
        {pgReview, K::Key_S, true, "btnRVSaveClick"},

        {pgCustomers, K::Key_Escape, false, "CustomersEscape"},
        {pgCustomers, K::Key_PageUp, false, "btnCstPriorClick"},
        {pgCustomers, K::Key_PageDown, false, "btnCstNextClick"},
        {pgCustomers, K::Key_PageUp, true, "btnCstFirstClick"},
        {pgCustomers, K::Key_PageDown, true, "btnCstLastClick"},
        {pgCustomers, K::Key_F, true, "btnCstFindClick"},
        {pgCustomers, K::Key_S, true, "btnCstSaveClick"},

        {pgAgencies, K::Key_Escape, false, "AgenciesEscape"},
        {pgAgencies, K::Key_PageUp, false, "btnAgPriorClick"},
        {pgAgencies, K::Key_PageDown, false, "btnAgNextClick"},
        {pgAgencies, K::Key_PageUp, true, "btnAgFirstClick"},
        {pgAgencies, K::Key_PageDown, true, "btnAgLastClick"},
        {pgAgencies, K::Key_F, true, "btnAgFindClick"},
        {pgAgencies, K::Key_S, true, "btnAgSaveClick"},

        {pgInvoicing, K::Key_Escape, false, "InvoicingEscape"},
        {pgInvoicing, K::Key_PageUp, false, "btnIvPriorClick"},
        {pgInvoicing, K::Key_PageDown, false, "btnIvNextClick"},
        {pgInvoicing, K::Key_PageUp, true, "btnIvFirstClick"},
        {pgInvoicing, K::Key_PageDown, true, "btnIvLastClick"},

        {pgESheet, K::Key_PageUp, false, "btnESPriorClick"},
        {pgESheet, K::Key_PageDown, false, "btnESNextClick"},
        {pgESheet, K::Key_PageUp, true, "btnESFirstClick"},
        {pgESheet, K::Key_PageDown, true, "btnESLastClick"},
        {pgESheet, K::Key_S, true, "btnESSaveClick"},

        {pgCompany, K::Key_S, true, "btnSaveClick"},
    };
    return map;
}

// The first entry matching all three wins. No match returns an empty name, which
// HandlerTable::call ignores. Example: pgReview with Key_S and Ctrl gives "btnRVSaveClick", while
// plain S gives "". Escape on the E-sheet tab and Ctrl+S on Invoicing find no entry.
std::string keyHandler(int page, int key, bool ctrl) {
    for (const KeyBinding& b : keyMap())
        if (b.page == page && b.key == key && b.ctrl == ctrl) return b.handler;
    return {};
}
