/*
 * Prints Posting Sheets for the orders whose LIEN date matches dateText, either for every customer
 * or for one customer limited to the chosen lien classes. Each row adds the sale date and the
 * amount due at sale to the standard vehicle columns.
 */
#include "billing/money_text.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "reports/amount_due.h"
#include "reports/customer_series.h"
#include "reports/lien_lists.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

// Whether one customer's posting sheet takes a row of that lien class.
bool kindChosen(const std::string& hold, bool longs, bool shorts, bool disposals) {
    // An empty HOLD gives '\0', which matches no class, so that row is left out. 'R' goes with
    // longs, 'S' with shorts and 'V' with disposals.
    const char klass = hold.empty() ? '\0' : hold.front();
    return (klass == 'R' && longs) || (klass == 'S' && shorts) || (klass == 'V' && disposals);
}

}  // namespace

void PostingSheets(DocumentContext& c, ReportProgress& progress, const std::string& dateText,
                   const std::string& customer, bool longs, bool shorts, bool disposals) {
    // With every customer chosen, the class flags are ignored and every order of the day passes.
    const bool all = customer == kAllCustomers;
    const std::vector<int> orders =
        customerOrders(c.data.tbOrders, dayFilter("LIEN", dateText), [&](TXbDataSet& row) {
            if (all) return true;
            // Both codes are trimmed before the exact comparison, so padding on either side does
            // not matter.
            return xbTrimBoth(row.FieldByName("CUSTOMER").AsString()) == xbTrimBoth(customer) &&
                   kindChosen(xbTrimBoth(row.FieldByName("HOLD").AsString()), longs, shorts,
                              disposals);
        });
    CustomerSeries sheets{
        {all ? "Posting Sheets " + dateText : "Posting Sheets for " + customer + " - " + dateText,
         TOrientation::Portrait, ReportJob::Sides::OneSided, true, false},
        2.0,
        7,
        true,
        [&](ReportPen& pen, int page) {
            printCustomerPageTop(pen, c, page);
            pen.text(2.25, 0.5,
                     "Vehicles Lien for " + trimmedText(c.order.CustName) + " on " + dateText);
            printStatement(pen, 1.0, 0.12,
                           "of the Vehicle Code.  These Vehicles will be sold on the Day Listed");
            printVehicleCaptions(pen, {{"SaleDt", 6.75}, {"Due@Sale", 7.35}});
        },
        [&](ReportPen& pen, double y, int& count) {
            // The amount is worked out from the order in c and formatted in the statement format
            // before the row's columns print.
            const std::string due =
                billing::FormatMoney(billing::kStatementFormat, amountDueAtSale(c));
            ++count;
            printVehicleColumns(pen, c, y, count);
            pen.text(6.75, y, InVal(c.order.Sale));
            pen.text(7.35, y, due);
        }};
    printCustomerSeries(c, progress, orders, sheets);
}
