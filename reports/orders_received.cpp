/*
 * Prints Orders Received for one day: customerOrders collects the orders of tbOrders whose DATE
 * matches dateText. printCustomerSeries prints them with a page-top callable and a row callable.
 */
#include "data/data_module.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "reports/customer_series.h"
#include "reports/lien_lists.h"

void OrdersReceived(DocumentContext& c, ReportProgress& progress, const std::string& dateText) {
    const std::vector<int> orders = customerOrders(c.data.tbOrders, dayFilter("DATE", dateText));
    CustomerSeries received{
        {"Orders Received", TOrientation::Portrait, ReportJob::Sides::OneSided, true, false},
        2.0,
        7,
        true,
        [&](ReportPen& pen, int page) {
            // The title names the customer of the order loaded in c.order when the page top
            // prints.
            printCustomerPageTop(pen, c, page);
            pen.text(
                2.25, 0.5,
                "Lien Orders Received for " + trimmedText(c.order.CustName) + " on " + dateText);
            pen.text(0.5, 1.0,
                     "The Vehicles list below were presented to us for lien sale processing");
            // No extra captions beyond the standard vehicle ones.
            printVehicleCaptions(pen, {});
        },
        [&](ReportPen& pen, double y, int& count) {
            // count is raised before printVehicleColumns gets it, so the first row passes 1.
            ++count;
            printVehicleColumns(pen, c, y, count);
        }};
    printCustomerSeries(c, progress, orders, received);
}
