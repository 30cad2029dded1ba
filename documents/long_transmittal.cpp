#include "documents/long_transmittal.h"

#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/filter_scope.h"
#include "documents/form_pen.h"
#include "documents/print_job_scope.h"
#include "documents/run_records.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

constexpr int kRowsPerPage = 15;
constexpr double kFirstRowY = 2.35;
constexpr double kRowHeight = 0.31;

struct Sender {
    std::string name, phone;
};

// A page is printed for its first order and that order's customer (none after the last order):
// its layout's data fields and, with "Is Tower", its sender. A customer code with no row gives
// no customer rather than whichever customer a cursor is on.
void loadPageRecords(DocumentContext& c, TXbDataSet& orders) {
    if (orders.Eof()) {
        c.order.Clear();
        c.customer = TCustomer{};
        return;
    }
    loadRunOrder(c, orders.FieldByName("ORDER").AsInteger());
}

// With "Is Tower" the page's customer sends, else the company.
Sender senderOf(const DocumentContext& c) {
    if (!c.isTower) return {c.company.CName, c.company.Phone1};
    return {c.customer.CName, c.customer.Phone1};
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
    // A value wider than its column is cut at the next one.
    const auto line = [&](double at, const std::vector<Field>& fields) {
        printRow(c.frame, font, at, fields, kLandscapeRight);
    };
    orders.First();
    int page = 0;
    double y = kFirstRowY;
    // One page also when no order was mailed that day.
    for (int row = 0; row == 0 || !orders.Eof(); ++row, orders.Next()) {
        if (row % kRowsPerPage == 0) {
            if (page > 0) c.frame.Printer().NewPage();
            ++page;
            loadPageRecords(c, orders);
            c.frame.DrawForm("39", c.page());
            y = kFirstRowY;
            const Sender sender = senderOf(c);
            line(0.71, {{8.35, dateText}, {10.11, std::to_string(page)}});
            text("Lien Sale Unit", 8.35, 1.02);
            if (!c.isTower) line(1.33, {{8.35, c.company.RegNo}});
            line(1.64, {{0.6, sender.name}, {5.74, sender.phone}, {8.35, more}});
            line(7.39, {{2.1, xbTrimSpaces(sender.name) + " By"}});
        }
        if (orders.Eof()) break;
        const auto field = [&](const char* name) { return orders.FieldByName(name).AsString(); };
        std::vector<Field> fields = {{0.85, field("LIC")}, {2.1, field("VIN")}};
        if (characters(field("HOLD"), 2, 2) == "B") fields.push_back({5.85, "X"});
        fields.push_back({6.35, field("MAKE")});
        fields.push_back({7.35, c.isTower ? field("COLOR") : field("ORDER")});
        line(y, fields);
        y += kRowHeight;
    }
    job.end();
}
