#pragma once

#include <string>
#include <vector>

#include "billing/billing_context.h"
#include "data/invoices.h"
#include "support/document_kit.h"

// The documents test kit with what billing needs besides: a price list, customers of the three
// billing kinds, orders of a mailing date with their parties and DMV records, and a billing
// context whose dialog answers with `mailDate` and whose invoice run is counted.
class BillingKit : public DocumentKit {
  public:
    // Customers with the fee schedule SHORT 60.00, LONG 125.25, DISPOSAL 45.00 and COUNT 5:
    // "VAR1" billed by variable fees (OTHER 1.00), "FLAT2" (OTHER 2.00), "ZERO" (OTHER 0).
    BillingKit();

    // RATES.DBF: POSTAGE (letter cost), CERT_FEE (receipt fee), ADD_KSR, CANCEL, SHORT.
    void setRates(const std::string& postage, const std::string& certFee, const std::string& addKsr,
                  const std::string& cancel, const std::string& shortFee);
    // The company options "First IP Free" and "Bill DMV", loaded into the company object.
    void setOptions(bool firstIPFree, bool billDMV);

    // An order mailed on `mailed` ("mm/dd/yyyy"), with RECON 7.00 and REP 4.
    void addOrder(int order, const std::string& hold, const std::string& customer,
                  const std::string& mailed, const std::string& state = "CA");
    // `count` DMV records of the order.
    void addDmvRecords(int order, int count);

    // A ledger row of STATMENT.DBF: invoice number, customer code, IDATE ("mm/dd/yyyy") and
    // AMOUNT; its record number.
    int addInvoice(int invNo, const std::string& code, const std::string& idate,
                   const std::string& amount);
    // A line of detail.DBF for `order` and customer `code` with INVNO `invNo` and the columns
    // given besides; its record number.
    int addLine(int order, const std::string& code, int invNo, const RowValues& more = {});
    // A column of the ledger row of invoice `invNo` ("?" when there is none).
    std::string invoiceColumn(int invNo, const std::string& column);
    // Its AMOUNT with two decimals.
    std::string invoiceAmount(int invNo);

    // The live lines of an order, in the order of the line dataset's tag.
    std::vector<TDetailLine> linesOf(int order);
    // A column of a customer's row.
    std::string customerColumn(const std::string& code, const std::string& column);

    DocumentContext docs;
    BillingContext billing;
    std::string mailDate;
    int invoiceRuns = 0;
};
