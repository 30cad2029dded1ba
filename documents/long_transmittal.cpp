#include "documents/long_transmittal.h"

#include "data/company.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/filter_scope.h"
#include "documents/form_pen.h"
#include "documents/print_job_scope.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

constexpr int kRowsPerPage = 15;
constexpr double kFirstRowY = 2.35;
constexpr double kRowHeight = 0.31;

struct Sender {
    std::string name, phone;
};

// With "Is Tower" the customer of the page's first order sends, else the company. A customer
// code with no row gives an empty sender rather than whichever customer the cursor is on.
Sender senderOf(DocumentContext& c, const std::string& customerCode) {
    if (!c.isTower) return {c.company.CName, c.company.Phone1};
    TXbDataSet& customers = c.data.tbCustomers;
    if (!customers.Locate("CUSCODE", Variant(customerCode), 0)) return {};
    return {customers.FieldByName("CNAME").AsString(), customers.FieldByName("PHONE1").AsString()};
}

}  // namespace

void PrintLongTransmittal(DocumentContext& c, TDateTime mailDate) {
    TXbDataSet& orders = c.data.tbOrders;
    const std::string dateText = InVal(mailDate);
    const FilterScope longLiens(
        orders, "LIEN = " + xbDateLiteral(dateText) + " AND LEFT(HOLD,1) = \"L\"", false);
    int count = 0;
    for (orders.First(); !orders.Eof(); orders.Next()) ++count;
    const std::string more = count > kRowsPerPage ? "YES" : "NO";

    c.frame.StartPrintJob("Long Lien Transmittal", "Landscape", "Duplex");
    PrintJobScope job(c.frame);
    PrintFont font{"Arial", 10};
    font.bold = true;
    const auto text = [&](const std::string& s, double x, double y) {
        c.frame.PrintTextAt(0, s, x, y, font);
    };
    orders.First();
    int page = 0;
    double y = kFirstRowY;
    // One page also when no order was mailed that day.
    for (int row = 0; row == 0 || !orders.Eof(); ++row, orders.Next()) {
        if (row % kRowsPerPage == 0) {
            if (page > 0) c.frame.Printer().NewPage();
            ++page;
            c.frame.DrawForm("39");
            y = kFirstRowY;
            const Sender sender =
                senderOf(c, orders.Eof() ? "" : orders.FieldByName("CUSTOMER").AsString());
            text(dateText, 8.35, 0.71);
            text(std::to_string(page), 10.11, 0.71);
            text("Lien Sale Unit", 8.35, 1.02);
            if (!c.isTower) text(c.company.RegNo, 8.35, 1.33);
            text(more, 8.35, 1.64);
            text(sender.name, 0.6, 1.64);
            text(sender.phone, 5.74, 1.64);
            text(xbTrimSpaces(sender.name) + " By", 2.1, 7.39);
        }
        if (orders.Eof()) break;
        const auto field = [&](const char* name) { return orders.FieldByName(name).AsString(); };
        // A value wider than its column is cut at the next one.
        const auto within = [&](const std::string& s, double x, double next) {
            text(cutToWidth(s, c.state.PrintFont, next - x), x, y);
        };
        within(field("LIC"), 0.85, 2.1);
        text(field("VIN"), 2.1, y);
        if (characters(field("HOLD"), 2, 2) == "B") text("X", 5.85, y);
        within(field("MAKE"), 6.35, 7.35);
        text(c.isTower ? field("COLOR") : field("ORDER"), 7.35, y);
        y += kRowHeight;
    }
    job.end();
}
