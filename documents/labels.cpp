/*
 * Prints mailing labels on fixed inch grids, each command in its own print job. A Sheet turns a
 * label's index into column, row, page and room, so a code without a customer still uses up its
 * place. turnTo issues page breaks only when a printed label needs a later page. BatchCustomers
 * gathers a batch's codes under a temporary tbOrders filter. Green-card labels keep their own grid
 * and revisit order and party rows by positions gathered before the job opens.
 */
#include "documents/labels.h"

#include <algorithm>
#include <iterator>

#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "documents/form_pen.h"
#include "documents/print_job_scope.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

// One sheet of labels: its columns, the first row's y and how many rows it holds, a row an
// inch below the one before.
struct Sheet {
    double columns[3];
    double firstRow;
    int rows;

    int perPage() const { return 3 * rows; }
    double x(int position) const { return columns[position % 3]; }
    // A label's lines end where the next column begins, the last column's at the sheet's edge.
    double room(int position) const {
        return (position % 3 < 2 ? columns[position % 3 + 1] : kPortraitRight) - x(position);
    }
    // Integer division puts rows an inch apart. On kCustomerSheet, position 31 is on page 1 at
    // column 3.24 in row 31 % 30 / 3 = 0 (y 0.6), with room 6.12 - 3.24 = 2.88.
    double y(int position) const { return firstRow + (position % perPage()) / 3; }
    int page(int position) const { return position / perPage(); }
};

constexpr Sheet kCustomerSheet{{0.62, 3.24, 6.12}, 0.6, 10};
constexpr Sheet kInvoiceSheet{{0.75, 3.6, 6.4}, 0.5, 11};
constexpr Sheet kOneCustomerSheet{{0.5, 3.12, 6.12}, 1.0, 10};
// Places 1 to 32 of the sheet of one customer's label; place 0 stays empty.
constexpr int kOneCustomerPlaces = 33;

std::string trim(const std::string& s) { return xbTrimSpaces(s); }

// The lines of a label from (x, y), `step` apart, each cut to `room`.
void label(DocumentContext& c, const std::vector<std::string>& lines, double x, double y,
           double step, double room) {
    for (size_t i = 0; i < lines.size(); ++i)
        printRow(c.frame, c.state.PrintFont, y + step * double(i), {{x, lines[i]}}, x + room);
}

std::string field(TXbDataSet& ds, const char* name) { return ds.FieldByName(name).AsString(); }

// Starts the pages up to the one that holds `position`.
void turnTo(DocumentContext& c, const Sheet& sheet, int position, int& page) {
    // The caller keeps page across labels. A whole sheet of codes without customers, followed by a
    // printed label, still leaves that sheet as a blank page.
    for (; page < sheet.page(position); ++page) c.frame.Printer().NewPage();
}

// The record number of the customer with that code; 0 when there is none.
int customerRecord(DocumentContext& c, const std::string& code) {
    TXbDataSet& customers = c.data.tbCustomers;
    // Locate also moves tbCustomers onto the found row, so RecNo is that row's number.
    return customers.Locate("CUSCODE", Variant(code), 0) ? customers.RecNo() : 0;
}

// The green card's columns: a label ends where the next one begins.
constexpr double kGreenCardColumns[] = {0.5, 3.12, 5.92};

void greenCardLabel(DocumentContext& c, double x, double y) {
    TXbDataSet& party = c.data.tbRLI;
    TXbDataSet& order = c.data.tbSingleOrder;
    // The first column starting more than 0.01 past x ends this label. From x 3.12 that is 5.92, a
    // room of 2.8; from 5.92 it is the sheet edge, 8.25.
    const double* next =
        std::upper_bound(std::begin(kGreenCardColumns), std::end(kGreenCardColumns), x + 0.01);
    const double end = next == std::end(kGreenCardColumns) ? kPortraitRight : *next;
    const std::string name = field(party, "NAME"), name2 = field(party, "NAME2");
    // A single name goes 0.15 lower, onto the second of the two name lines.
    if (trim(name2).empty())
        label(c, {name}, x, y + 0.15, 0.15, end - x);
    else
        label(c, {name, name2}, x, y, 0.15, end - x);
    label(c,
          {field(party, "ADDRESS"),
           trim(field(party, "CITY")) + " " + field(party, "STATE") + " " + field(party, "ZIP")},
          x, y + 0.3, 0.15, end - x);
    printRow(c.frame, c.state.PrintFont, y + 0.6,
             {{x, "*Certified*"},
              {x + 0.75, trim(field(party, "ORDER")) + " " + trim(field(order, "COLOR")) + " " +
                             trim(field(order, "CUSTOMER"))}},
             end);
    printRow(c.frame, c.state.PrintFont, y + 0.75,
             {{x, "Article Number: "}, {x + 0.75, field(party, "CERTNO")}}, end);
}

}  // namespace

bool PrtGreenCardLabels(DocumentContext& c, const std::string& certNumber) {
    c.state.SetPrintFont(7, true);
    TXbDataSet& orders = c.data.tbSingleOrder;
    std::vector<int> batch;
    for (orders.First(); !orders.Eof(); orders.Next())
        if (trim(field(orders, "DMV2")) == trim(certNumber))
            batch.push_back(orders.FieldByName("ORDER").AsInteger());

    // The certified parties (order, party record) are found before a job is opened, so a batch
    // without one prints no empty page.
    TXbDataSet& parties = c.data.tbRLI;
    parties.SetIndexName("RPI");
    std::vector<std::pair<int, int>> labels;
    for (const int orderNo : batch) {
        // The walk starts at the Locate hit and stops at the first row with another ORDER in RPI
        // order. It keeps the record numbers of rows with a non-blank CERTNO.
        if (!parties.Locate("ORDER", Variant(orderNo), 0)) continue;
        for (; !parties.Eof() && parties.FieldByName("ORDER").AsInteger() == orderNo;
             parties.Next())
            if (!trim(field(parties, "CERTNO")).empty())
                labels.emplace_back(orderNo, parties.RecNo());
    }
    if (labels.empty()) return false;

    c.frame.StartPrintJob("Green Card Labels for: " + certNumber, "Portrait", "Simplex");
    PrintJobScope job(c.frame);
    double x = 0.5, y = 9.65;
    // Starting at 2 sends the first label into the default branch: 9.65 + 1 passes 10, so y
    // restarts at 0.65 with no page break. Each row then takes x 0.5, 5.92 and 3.12. The row after
    // y 9.65 starts a new page, so a page holds ten rows.
    int counter = 2;
    int located = 0;
    for (const auto& [orderNo, partyRecNo] : labels) {
        // labels is grouped by order, so each order is located once, and the party row is set by
        // record number.
        if (orderNo != located) {
            orders.Locate("ORDER", Variant(orderNo), 0);
            located = orderNo;
        }
        parties.SetRecNo(partyRecNo);
        // Rows fill left, right, middle.
        switch (counter % 3) {
            case 0:
                x = 5.92;
                break;
            case 1:
                x = 3.12;
                break;
            default:
                y += 1.0;
                x = 0.5;
                if (y > 10) {
                    y = 0.65;
                    if (counter > 3) c.frame.Printer().NewPage();
                }
        }
        ++counter;
        greenCardLabel(c, x, y);
    }
    job.end();
    return true;
}

std::vector<std::string> BatchCustomers(DocumentContext& c, TDateTime mailDate,
                                        const std::string& certNumber, bool sorted,
                                        bool keepFilterText) {
    TXbDataSet& orders = c.data.tbOrders;
    std::vector<std::string> codes;
    // The filter holds only while batch lives, so it is switched off on return, after the codes
    // are gathered.
    const FilterScope batch(
        orders,
        "LIEN = " + xbDateLiteral(InVal(mailDate)) + " .and. DMV2 = " + xbTextLiteral(certNumber),
        !keepFilterText);
    for (orders.First(); !orders.Eof(); orders.Next()) {
        const std::string code = field(orders, "CUSTOMER");
        // The linear search drops duplicates and keeps the order of first appearance.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    if (sorted) std::sort(codes.begin(), codes.end());
    return codes;
}

void PrintCustomerLabels(DocumentContext& c, const std::vector<std::string>& codes) {
    c.frame.StartPrintJob("Lien Labels for Customer", "Portrait", "Simplex");
    PrintJobScope job(c.frame);
    c.state.SetPrintFont(7, false);
    // The count includes codes that match no customer, and it is shown with the job already open.
    ui::information(ui::fromAnsi(std::to_string(codes.size()) + " Customers found"));
    int page = 0;
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        // i, not a count of printed labels, gives the place.
        const int recNo = customerRecord(c, codes[static_cast<size_t>(i)]);
        if (recNo == 0) continue;
        // c.customer is overwritten for each code and holds the last one found afterwards.
        TCustomer& customer = c.customer;
        customer.LoadByRecNo(recNo);
        turnTo(c, kCustomerSheet, i, page);
        const double x = kCustomerSheet.x(i), y = kCustomerSheet.y(i);
        const double room = kCustomerSheet.room(i);
        // With a blank name, the label has one line: the code followed by the blank name.
        if (IsBlank(customer.CName)) {
            label(c, {codes[static_cast<size_t>(i)] + " " + customer.CName}, x, y, 0.15, room);
            continue;
        }
        label(c, {customer.CName, customer.Address2, customer.MCity + " " + customer.MZip}, x, y,
              0.15, room);
    }
    job.end();
}

void PrintInvoiceLabels(DocumentContext& c, const std::vector<std::string>& codes) {
    // The customer record is local, so c.customer is left as it was. Lines are 0.12 apart in 8 pt
    // bold.
    TCustomer customer;
    c.frame.StartPrintJob("Notice and Billing " + std::to_string(c.order.Order), "Portrait",
                          "Simplex");
    c.state.SavedOrientation = TOrientation::Portrait;
    PrintJobScope job(c.frame);
    c.state.SetPrintFont(8, true);
    int page = 0;
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        const int recNo = customerRecord(c, codes[static_cast<size_t>(i)]);
        if (recNo == 0) continue;
        customer.LoadByRecNo(recNo);
        turnTo(c, kInvoiceSheet, i, page);
        label(c, {customer.CName, customer.Address, trim(customer.City) + " " + customer.Zip},
              kInvoiceSheet.x(i), kInvoiceSheet.y(i), 0.12, kInvoiceSheet.room(i));
    }
    job.end();
}

void PrintCustomerLabelSheet(DocumentContext& c, int copies) {
    const TCustomer& customer = c.customer;
    const std::string name = customer.CName, street = customer.Address2,
                      city = customer.MCity + " " + customer.MZip;
    c.frame.StartPrintJob("Customer Labels", "Portrait", "Simplex", copies);
    PrintJobScope job(c.frame);
    c.state.SetPrintFont(9, true);
    int page = 0;
    // With 30 places a page, places 30 to 32 land in the second page's first row at y 1.0.
    for (int i = 1; i < kOneCustomerPlaces; ++i) {
        turnTo(c, kOneCustomerSheet, i, page);
        label(c, {name, street, city}, kOneCustomerSheet.x(i), kOneCustomerSheet.y(i), 0.15,
              kOneCustomerSheet.room(i));
    }
    job.end();
}
