/*
 * Helpers that the statements and the aging report share over the ledger: a scoped walk of
 * STATMENT.DBF by customer code, a lookup of a ledger row's customer that keeps the customers
 * cursor in place, and the text printed for a missing code.
 */
#include "reports/ledger_report.h"

#include "data/customer.h"
#include "data/data_module.h"
#include "documents/filter_scope.h"
#include "xb_dataset.h"
#include "xb_scope.h"
#include "xb_text.h"

void walkLedgerByCustomer(TXbDataSet& ledger, const std::string& filter,
                          const std::function<void()>& body) {
    const std::string previousTag = ledger.IndexName();
    xbRunThenRestore(
        [&] {
            ledger.SetIndexName("CUSCODE");
            FilterScope scope(ledger, filter, true);
            body();
        },
        [&] {
            ledger.SetFiltered(false);
            ledger.SetFilter("");
            ledger.SetIndexName(previousTag);
        });
}

LedgerCustomer ledgerCustomer(const std::string& code) {
    LedgerCustomer found;
    TCustomer customer;
    // The Customers tab saves only while the cursor stays on the customer it shows.
    TXbDataSet& customers = dataModule().tbCustomers;
    // RecNo is read only when the table has rows. A value of 0 means there is nothing to return
    // to, so no SetRecNo follows the load.
    const int shown = customers.IsEmpty() ? 0 : customers.RecNo();
    const bool loaded = customer.LoadByCode(code);
    if (shown > 0) customers.SetRecNo(shown);
    // The cursor goes back before a miss returns, so a failed lookup also leaves it where it was.
    if (!loaded) return found;
    found.found = true;
    found.name = customer.CName;
    found.address = customer.Address;
    found.city = customer.City;
    found.zip = customer.Zip;
    found.phone = customer.Phone1;
    found.blockStr = customer.BlockStr;
    return found;
}

// For example, "  AB1 " gives "AB1: Code Not Found".
std::string codeNotFound(const std::string& code) { return xbTrimBoth(code) + ": Code Not Found"; }
