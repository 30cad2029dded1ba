#include "billing/invoice_pages.h"

#include "billing/invoice_total.h"
#include "billing/money_text.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/order.h"
#include "data/order_numbers.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/print_job_scope.h"
#include "xb_text.h"

namespace {

const char* const kLegend[] = {
    "[1] Short Lien",
    "[2] Disposal Lien",
    "[3] Long Lien Lien (App Phase)",
    "[4] Long Lien Lien (Final Phase)",
    "[5] Notice Only",
    "[6] Duplicate Documents",
    "[7] Reprocess Lien Charge",
    "[8] Additional KSR Fee",
    "[9] Canceled Lien",
    "[A] Acquisition",
};

// Where each legend entry goes: x, and the row (0 or 1).
struct LegendPlace {
    double x;
    int row;
};
const LegendPlace kLandscapeLegend[] = {{0.5, 0}, {1.5, 0}, {3.0, 0}, {5.0, 0}, {7.0, 0},
                                        {9.0, 0}, {0.5, 1}, {3.0, 1}, {5.0, 1}, {7.0, 1}};
// The sixth entry moves to the second row, inside the page.
const LegendPlace kPortraitLegend[] = {{0.5, 0},  {1.5, 0}, {3.0, 0}, {5.0, 0}, {7.0, 0},
                                       {1.75, 1}, {0.5, 1}, {3.0, 1}, {5.0, 1}, {7.0, 1}};

struct Caption {
    const char* text;
    double landscape, portrait;  // x; a negative place is not printed
};
const Caption kCaptions[] = {
    {"LICENSE", 0.5, 0.3},    {"MAKE", 1.5, 1.0},     {"VIN", 2.35, 1.75},   {"BC", 4.0, 2.5},
    {"LIEN#", 4.3, 2.8},      {"CREF#", 4.8, 3.25},   {"CHARGES", 5.5, 4.0}, {"POSTAGE", 6.6, 4.75},
    {"NOTICE FEE", 7.7, 5.5}, {"ADD KSR", 8.8, 6.25}, {"BALANCE", 9.9, -1},  {"ADV PAY", -1, 7.0},
    {"FEE DUE", -1, 7.75},
};

std::string termsText(const std::string& blockStr) {
    switch (blockStr.empty() ? ' ' : blockStr[0]) {
        case '1':
            return "Bill Weekly";
        case '2':
            return "CC Daily";
        case '3':
            return "CC Weekly";
        case '4':
            return "CC Monthly";
        default:
            return "Bill Monthly";
    }
}

std::string trimmed(const std::string& s) { return xbTrimBoth(s); }

}  // namespace

InvoiceCustomer InvoiceCustomer::ByCode(const std::string& code) {
    InvoiceCustomer c;
    c.code = code;
    TCustomer customer;
    if (!customer.LoadByCode(code)) return c;
    c.name = customer.CName;
    c.address = customer.Address;
    c.city = customer.City;
    c.zip = customer.Zip;
    c.phone1 = customer.Phone1;
    c.phone2 = customer.Phone2;
    c.attn = customer.Attn;
    c.rep = customer.Rep;
    c.blockStr = customer.BlockStr;
    c.count = customer.Count;
    return c;
}

InvoicePages::InvoicePages(DocumentContext& docs, bool portrait, bool noAddress, TDateTime today)
    : docs_(docs), portrait_(portrait), noAddress_(noAddress), today_(today) {}

void InvoicePages::text(const std::string& s, double x, double y, double size, bool bold,
                        int rotation) {
    docs_.state.SetPrintFont(size, bold);
    docs_.frame.PrintTextAt(rotation, s, x, y, docs_.state.PrintFont);
}

void InvoicePages::InvoiceHeader(int page, int invNo, const InvoiceCustomer& customer, int copies,
                                 bool firstPage, const std::vector<std::string>& message,
                                 TDateTime lineDate) {
    TReportPrinter& printer = docs_.frame.Printer();
    if (firstPage) {
        if (printer.SupportsDuplex()) printer.SetDuplex(true);
        docs_.state.SetPrintFont(10, false);
        docs_.state.SavedOrientation = TOrientation::Portrait;
        printer.SetOrientation(portrait_ ? TOrientation::Portrait : TOrientation::Landscape);
        printer.SetTitle("Invoice " + std::to_string(invNo));
        printer.SetCopies(copies);
        printer.BeginDoc();
    }
    const TCompany& company = docs_.company;
    const double big = pick(12, 9), mid = pick(10, 9), cap = pick(11, 9);
    text(company.CName, 0.5, 1.0, big, true);
    text(company.Address, 0.5, 1.25, mid, true);
    text(company.City + " " + company.Zip, 0.5, 1.42, mid, true);
    text(company.Phone1 + " - FAX: " + company.Phone2, 0.5, 1.59, mid, true);
    text(customer.attn + " - Count: " + std::to_string(customer.count), pick(7.0, 5.25),
         pick(1.0, 1.12), mid, true);
    const double messageY[] = {1.25, 1.42, 1.59, 1.76};
    for (size_t i = 0; i < 4 && i < message.size(); ++i)
        text(message[i], pick(7.0, 5.25), messageY[i], mid, true);
    if (!portrait_) text("TOTAL", 9.0, 7.65, 10, true);
    text("To:", 0.5, 2.1, mid, true);
    text("Invoice:", 3.4, 2.45, mid, true);
    text("Date:", 0.5, 2.82, mid, true);
    text("Customer ID:", 0.5, 3.1, mid, true);
    text("Rep:", pick(8.5, 7.2), 3.1, mid, true);
    text("Terms:", 5.25, 1.0, cap, true);
    text(termsText(customer.blockStr), 6.0, 1.0, cap, false);
    for (const Caption& c : kCaptions) {
        const double x = pick(c.landscape, c.portrait);
        if (x >= 0) text(c.text, x, 3.8, cap, true);
    }
    text(customer.name, 1.0, 2.05, big, false);
    text(customer.address, 1.0, 2.19, big, false);
    text(trimmed(customer.city) + " " + customer.zip, 1.0, 2.33, big, false);
    text(customer.phone1 + " " + customer.phone2, 1.0, 2.47, big, false);
    text(InVal(lineDate), 1.15, 2.82, big, false);
    text(customer.code, 2.0, 3.1, big, false);
    text(customer.rep, pick(9.0, 7.7), 3.1, big, false);
    text(std::to_string(invNo), 4.25, 2.45, big, false);
    text("Page: " + std::to_string(page), pick(9.5, 7.5), 2.5, big, false);
    text("Date Printed: " + InVal(today_), pick(8.0, 6.0), 2.65, big, false);
}

Currency InvoicePages::InvoiceLine(int index, Currency runningTotal, const TDetailLine& line,
                                   const TOrder& order, bool netOfPayments) {
    const double y = 4.2 + 0.15 * index;
    const double size = pick(10, 9);
    const Currency amount = billing::LineAmount(line, netOfPayments);
    text(order.Lic, pick(0.5, 0.3), y, size, false);
    text(order.Make, pick(1.5, 1.0), y, size, false);
    text(portrait_ ? order.Reg42 : order.Vin, pick(2.35, 1.75), y, size, false);
    text(line.Code, pick(4.0, 2.5), y, size, false);
    text(std::to_string(line.Lien_No), pick(4.3, 2.8), y, size, false);
    text(order.Color, pick(4.8, 3.25), y, size, false);
    text(billing::MoneyField(billing::LineCharge(line)), pick(5.5, 4.0), y, size, false);
    text(billing::MoneyField(line.Postage), pick(6.5, 4.75), y, size, false);
    text(billing::MoneyField(line.Cert_Fee), pick(7.7, 5.5), y, size, false);
    text(billing::MoneyField(line.Add_Ksr), pick(8.8, 6.25), y, size, false);
    if (portrait_) {
        text(billing::MoneyField(line.Payment), 7.0, y, size, false);
        text(billing::MoneyField(amount), 7.75, y, size, false);
    } else {
        text(billing::MoneyField(runningTotal + amount), 9.9, y, size, false);
    }
    return amount;
}

void InvoicePages::InvoiceContinue() {
    text("Continued on Next Page", 4.75, pick(7.35, 9.35), pick(12, 10), false);
    docs_.frame.Printer().NewPage();
}

void InvoicePages::InvoiceFooter(int linesPrinted, const InvoiceCustomer& customer,
                                 Currency total) {
    const double y = pick(7.35, 9.35), mid = pick(10, 9);
    text("Total Liens Invoiced:", 0.75, y, pick(11, 9), true);
    text(std::to_string(linesPrinted), 2.4, y, mid, true);
    text("Total: ", pick(8.8, 5.8), y, pick(11, 9), true);
    text(billing::MoneyField(total), pick(9.9, 6.9), y, mid, false);
    const LegendPlace* places = portrait_ ? kPortraitLegend : kLandscapeLegend;
    const double rows[] = {pick(7.8, 9.8), pick(7.92, 9.92)};
    for (int i = 0; i < 10; ++i)
        text(kLegend[i], places[i].x, rows[places[i].row], pick(8, 7), false);
    const TCompany& company = docs_.company;
    text(company.CName + " - " + company.Address + " - " + company.City + " " + company.Zip +
             " - " + company.Phone1,
         0.5, pick(8.1, 10.1), 6, false);
    if (!noAddress_) {
        TReportPrinter& printer = docs_.frame.Printer();
        printer.NewPage();
        const std::string lines[] = {
            company.CName, company.Address,  company.City + " " + company.Zip,
            customer.name, customer.address, trimmed(customer.city) + " " + customer.zip};
        for (int i = 0; i < 6; ++i) {
            if (portrait_)
                text(lines[i], i < 3 ? 0.75 : 1.0, (i < 3 ? 0.75 : 2.4) + 0.15 * (i % 3), 9, false);
            else
                text(lines[i], (i < 3 ? 0.75 : 2.4) + 0.15 * (i % 3), 7.5, 9, false, 90);
        }
    }
    docs_.frame.EndPrintJob();
}

namespace {

// The line's order; an order number that no order has prints empty texts, never another
// order's.
void loadLineOrder(DocumentContext& docs, int orderNo) {
    if (ordernumbers::OrderExists(docs.data.tbSingleOrder, orderNo)) {
        docs.order.LoadByOrderNo(orderNo);
    } else {
        docs.order.Clear();
        docs.order.Order = orderNo;
    }
}

}  // namespace

Currency PrintInvoice(DocumentContext& docs, const InvoicePrint& invoice, TDateTime today) {
    const bool portrait = docs.company.PortraitInvoice;
    const bool net = invoice.netOfPayments.value_or(portrait);
    InvoicePages pages(docs, portrait, docs.company.NoInvoiceAddress, today);
    PrintJobScope job(docs.frame);
    const TDateTime firstDate = invoice.lines.empty() ? 0 : invoice.lines.front().Date;
    if (!invoice.lines.empty()) loadLineOrder(docs, invoice.lines.front().Lien_No);
    int page = 1;
    pages.InvoiceHeader(page, invoice.invNo, invoice.customer, invoice.copies, true,
                        invoice.message, firstDate);
    const int lastIndex = invoice.firstIndex + pages.pageLines() - 1;
    int index = invoice.firstIndex, printed = 0;
    Currency total;
    for (const TDetailLine& line : invoice.lines) {
        if (index > lastIndex) {
            pages.InvoiceContinue();
            pages.InvoiceHeader(++page, invoice.invNo, invoice.customer, invoice.copies, false,
                                invoice.message, line.Date);
            index = invoice.firstIndex;
        }
        if (!(invoice.skipAcquisitions && line.Code == "A")) {
            loadLineOrder(docs, line.Lien_No);
            total += pages.InvoiceLine(index, total, line, docs.order, net);
            ++printed;
        }
        ++index;
    }
    if (invoice.total) total = *invoice.total;
    pages.InvoiceFooter(printed, invoice.customer, total);
    return total;
}

InvoicePrint IssuedInvoicePrint(const TInvoice& invoice, bool portraitNow) {
    InvoicePrint print;
    print.invNo = invoice.InvNo;
    print.customer = InvoiceCustomer::ByCode(invoice.CusCode);
    print.lines = invoice.Lines;
    print.message = MessageLines(invoice.Notes);
    print.total = invoice.Amount;
    print.netOfPayments = billing::IssuedNetOfPayments(invoice.Lines, invoice.Amount, portraitNow);
    return print;
}

std::vector<std::string> MessageLines(const std::string& notes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : notes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
