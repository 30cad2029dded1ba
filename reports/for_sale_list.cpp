/*
 * Prints the Vehicles For Sale List for one day: the orders whose SALE date is that day, grouped
 * by customer through customerOrders and printCustomerSeries. The series supplies a page heading
 * with the customer, the sale day and the processing statement. Each row gives the vehicle
 * columns, the value word for sale and the amount due at the sale.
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

void ForSaleList(DocumentContext& c, ReportProgress& progress, const std::string& dateText) {
    // dayFilter runs first, so a text that is no date throws before tbOrders is read. With no take
    // callback, every order of the day is listed.
    const std::vector<int> orders = customerOrders(c.data.tbOrders, dayFilter("SALE", dateText));
    CustomerSeries list{
        {"Vehicles For Sale List", TOrientation::Portrait, ReportJob::Sides::OneSided, true, false},
        1.37,
        8,
        false,
        [&](ReportPen& pen, int page) {
            printCustomerPageTop(pen, c, page);
            pen.text(2.25, 0.5,
                     "Vehicle for Sale by " + trimmedText(c.order.CustName) + " on " + dateText);
            printStatement(pen, 0.75, 0.12,
                           "Vehicle Code.  These Vehicles will be sold on the Day Listed Above");
            setStyle(pen.font, 8, false, true);
            pen.captions({{"###", 0.25},
                          {"RefNo", 0.5},
                          {"Year", 1.25},
                          {"Make", 1.75},
                          {"Model", 2.25},
                          {"License", 2.75},
                          {"Vin", 3.75},
                          {"PossDt", 5.25},
                          {"Value", 6.25},
                          {"Due@Sale", 7.25}},
                         1.15);
        },
        [&](ReportPen& pen, double y, int& count) {
            const TOrder& o = c.order;
            // The amount is formatted before ++count. An order whose amount cannot be worked out
            // therefore prints the problem line without using up a number.
            const std::string due =
                billing::FormatMoney(billing::kDueAtSaleFormat, amountDueAtSale(c));
            ++count;
            pen.text(0.25, y, std::to_string(count));
            pen.text(0.5, y, orderReference(o));
            // Unlike printVehicleColumns, this list prints the full year and the full make.
            pen.text(1.25, y, std::to_string(o.Year));
            pen.text(1.75, y, o.Make);
            pen.text(2.25, y, Left(o.Model, 5));
            pen.text(2.75, y, o.Lic);
            pen.text(3.75, y, o.Vin);
            pen.text(5.25, y, InVal(o.DateIn));
            pen.text(6.25, y, forSaleValue(o.Hold));
            pen.text(7.25, y, due);
        }};
    printCustomerSeries(c, progress, orders, list);
}
