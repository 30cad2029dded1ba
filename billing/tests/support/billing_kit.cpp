/*
 * Fills the documents kit's data with billing rows and wires its billing context to the kit. The
 * constructor lays down three customers, a price list and fixed dialog answers. The add methods
 * append rows through addRow and return their record numbers. The readers find rows by key and
 * answer "?" when there is none.
 */
#include "support/billing_kit.h"

#include "data/data_module.h"
#include "data/record_fields.h"
#include "xb_dataset.h"

// docs is built from the base kit's context and billing from docs, which their declaration order
// allows.
BillingKit::BillingKit() : docs(context()), billing(docs) {
    for (const char* code : {"VAR1", "FLAT2", "ZERO"}) {
        const std::string other = std::string(code) == "VAR1"    ? "1.00"
                                  : std::string(code) == "FLAT2" ? "2.00"
                                                                 : "0";
        addRow("tbCustomers", {{"CUSCODE", code},
                               {"CNAME", std::string("CUSTOMER ") + code},
                               {"SHORT", "60.00"},
                               {"LONG", "125.25"},
                               {"DISPOSAL", "45.00"},
                               {"OTHER", other},
                               {"COUNT", "5"}});
    }
    setRates("1.50", "3.25", "4.00", "35.00", "20.00");
    // The answer reads mailDate when the dialog is asked, so a test may set it after construction.
    billing.askRequest = [this] {
        return std::optional<InvoiceRequest>({mailDate, 2, {"Thanks"}});
    };
    billing.invoiceRun = [this](BillingContext&, int, const std::vector<std::string>&) {
        ++invoiceRuns;
    };
    billing.today = [] { return dates::EncodeDate(2026, 4, 1) + 0.5; };
}

void BillingKit::setRates(const std::string& postage, const std::string& certFee,
                          const std::string& addKsr, const std::string& cancel,
                          const std::string& shortFee) {
    TXbDataSet& rates = data->tbRates;
    rates.First();
    rates.Edit();
    // Only these five columns change; the row's other columns, such as ADD_FEE, keep what they
    // held.
    for (const auto& [column, value] : RowValues{{"POSTAGE", postage},
                                                 {"CERT_FEE", certFee},
                                                 {"ADD_KSR", addKsr},
                                                 {"CANCEL", cancel},
                                                 {"SHORT", shortFee}})
        rates.FieldByName(column).SetAsString(value);
    rates.Post();
}

void BillingKit::setOptions(bool firstIPFree, bool billDMV) {
    TXbDataSet& row = data->tbCompany;
    row.First();
    row.Edit();
    // Four zero digits, then the two flags: First IP Free on and Bill DMV off give "000010".
    row.FieldByName("IDBLOCK").SetAsString(std::string("0000") + (firstIPFree ? "1" : "0") +
                                           (billDMV ? "1" : "0"));
    row.Post();
    // Loads the row again so that the company object carries the new options.
    company.Load();
}

void BillingKit::addOrder(int order, const std::string& hold, const std::string& customer,
                          const std::string& mailed, const std::string& state) {
    addRow("tbOrders", {{"ORDER", std::to_string(order)},
                        {"HOLD", hold},
                        {"STATE", state},
                        {"CUSTOMER", customer},
                        {"LIEN", mailed},
                        {"RECON", "7.00"},
                        {"REP", "4"},
                        {"LETTER", "F"}});
}

void BillingKit::addDmvRecords(int order, int count) {
    // Each record gets a CONTROL made of the order and an index: order 12 with count 2 gives K12-0
    // and K12-1.
    for (int i = 0; i < count; ++i)
        addRow("tbKSRs", {{"ORDER", std::to_string(order)},
                          {"CONTROL", "K" + std::to_string(order) + "-" + std::to_string(i)},
                          {"D_LINES", "0"}});
}

std::vector<TDetailLine> BillingKit::linesOf(int order) {
    TXbDataSet& detail = data->tbDetail;
    // With the filter off, lines a filter would hide are still found; the filter stays off
    // afterwards.
    detail.SetFiltered(false);
    std::vector<int> records;
    // Record numbers are gathered first and the lines are loaded only after the walk ends, so
    // nothing else places the dataset while it is walked.
    for (detail.First(); !detail.Eof(); detail.Next())
        if (rec::integer(detail, "LIEN_NO") == order && !detail.IsRecordDeleted())
            records.push_back(detail.RecNo());
    std::vector<TDetailLine> lines;
    for (int recNo : records) {
        TDetail line;
        line.LoadByRecNo(recNo);
        lines.push_back(line);
    }
    return lines;
}

std::string BillingKit::customerColumn(const std::string& code, const std::string& column) {
    TXbDataSet& customers = data->tbCustomers;
    // Unlike the invoice readers, this leaves any filter on tbCustomers as it is.
    if (!customers.Locate("CUSCODE", Variant(code), 0)) return "?";
    return customers.FieldByName(column).AsString();
}

int BillingKit::addInvoice(int invNo, const std::string& code, const std::string& idate,
                           const std::string& amount) {
    return addRow("tbInvoices", {{"INVNO", std::to_string(invNo)},
                                 {"CUSCODE", code},
                                 {"IDATE", idate},
                                 {"AMOUNT", amount},
                                 {"COM", "1"}});
}

int BillingKit::addLine(int order, const std::string& code, int invNo, const RowValues& more) {
    RowValues values = {
        {"LIEN_NO", std::to_string(order)}, {"CUSCODE", code}, {"INVNO", std::to_string(invNo)}};
    // The extra columns come after LIEN_NO, CUSCODE and INVNO in the list handed to addRow.
    values.insert(values.end(), more.begin(), more.end());
    return addRow("tbDetail", values);
}

std::string BillingKit::invoiceColumn(int invNo, const std::string& column) {
    TXbDataSet& invoices = data->tbInvoices;
    invoices.SetFiltered(false);
    if (!invoices.Locate("INVNO", Variant(invNo), 0)) return "?";
    return invoices.FieldByName(column).AsString();
}

std::string BillingKit::invoiceAmount(int invNo) {
    TXbDataSet& invoices = data->tbInvoices;
    invoices.SetFiltered(false);
    if (!invoices.Locate("INVNO", Variant(invNo), 0)) return "?";
    // Read as money, so a stored "100" comes back as "100.00".
    return rec::money(invoices, "AMOUNT").toString(2);
}
