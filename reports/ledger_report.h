#pragma once

#include <functional>
#include <string>

class TXbDataSet;

// What the statements and the aging report share: a walk over ledger rows grouped by customer,
// and the customer block they print.

// Runs `body` with `ledger` (STATMENT.DBF) on tag CUSCODE under `filter`, its row set chosen
// afresh, on its first row. On every way out the filter is off with its text cleared and the
// dataset is back on the tag it had.
void walkLedgerByCustomer(TXbDataSet& ledger, const std::string& filter,
                          const std::function<void()>& body);

// The customer of a ledger row, by its code; CUSTOMER.DBF's cursor stays where it was.
struct LedgerCustomer {
    bool found = false;
    std::string name, address, city, zip, phone, blockStr;
};
LedgerCustomer ledgerCustomer(const std::string& code);

// What a report prints for a code CUSTOMER.DBF does not have, in place of the name.
std::string codeNotFound(const std::string& code);
