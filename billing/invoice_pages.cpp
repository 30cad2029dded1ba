/*
 * Lays out and prints invoices. InvoicePages draws a page's header, each line's columns, the
 * continuation note and the footer with its legend and optional address page. Its pick calls take
 * the landscape place first and the portrait one second, as the caption table pairs them.
 * PrintInvoice drives it: it prints the first header, then fills rows from firstIndex over
 * pageLines rows, starting a new page with its own header when the rows run out, and ends with the
 * footer that carries the total. IssuedInvoicePrint builds the same input from a recorded invoice,
 * with MessageLines turning its NOTES back into lines.
 */
#include "billing/invoice_pages.h"

#include <algorithm>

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
#include "documents/form_pen.h"
#include "documents/print_job_scope.h"
#include "platform/print/print_font.h"
#include "platform/ui/ansi_text.h"
#include "xb_text.h"

namespace {

// Ten entries, printed in order at the place with the same index in kLandscapeLegend or
// kPortraitLegend. The footer loop prints exactly ten, so all three arrays must keep that length.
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
// x in inches; row picks one of the footer's two legend heights.
const LegendPlace kLandscapeLegend[] = {{0.5, 0}, {1.5, 0}, {3.0, 0}, {5.0, 0}, {7.0, 0},
                                        {9.0, 0}, {0.5, 1}, {3.0, 1}, {5.0, 1}, {7.0, 1}};
// The sixth entry moves to the second row, inside the page.
const LegendPlace kPortraitLegend[] = {{0.5, 0},  {1.5, 0}, {3.0, 0}, {5.0, 0}, {7.0, 0},
                                       {1.75, 1}, {0.5, 1}, {3.0, 1}, {5.0, 1}, {7.0, 1}};

// One column heading, with its x for each orientation.
struct Caption {
    const char* text;
    double landscape, portrait;  // x; a negative place is not printed
};
// The negative places print BALANCE only in landscape, and ADV PAY and FEE DUE only in portrait.
// These match the amounts InvoiceLine prints for each orientation.
const Caption kCaptions[] = {
    {"LICENSE", 0.5, 0.3},    {"MAKE", 1.5, 1.0},     {"VIN", 2.35, 1.75},   {"BC", 4.0, 2.5},
    {"LIEN#", 4.3, 2.8},      {"CREF#", 4.8, 3.25},   {"CHARGES", 5.5, 4.0}, {"POSTAGE", 6.6, 4.75},
    {"NOTICE FEE", 7.7, 5.5}, {"ADD KSR", 8.8, 6.25}, {"BALANCE", 9.9, -1},  {"ADV PAY", -1, 7.0},
    {"FEE DUE", -1, 7.75},
};

std::string termsText(const std::string& blockStr) {
    // The first character of BlockStr picks the terms: "3" gives "CC Weekly". An empty string or
    // any other character gives "Bill Monthly".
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

// Shared by the "Invoice:" caption and by the city and phone rows, which end at it.
constexpr double kInvoiceCaptionX = 3.4;

}  // namespace

InvoiceCustomer InvoiceCustomer::ByCode(const std::string& code) {
    InvoiceCustomer c;
    c.code = code;
    TCustomer customer;
    // An unknown code fills only the code; every other field stays empty, and the invoice still
    // prints.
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
    // Only the first page starts the document, so duplex, orientation, title and copies are set
    // once before BeginDoc. Continuation pages print into the same document.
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
    // Example: the name prints at 12 points in landscape and 9 in portrait.
    const double big = pick(12, 9), mid = pick(10, 9), cap = pick(11, 9);
    // The company's block ends where the terms and the message begin.
    const double messageX = pick(7.0, 5.25);
    row(1.0, {{0.5, company.CName}}, 5.25, big, true);
    row(1.25, {{0.5, company.Address}}, messageX, mid, true);
    row(1.42, {{0.5, company.City + " " + company.Zip}}, messageX, mid, true);
    row(1.59, {{0.5, company.Phone1 + " - FAX: " + company.Phone2}}, messageX, mid, true);
    // The attention line starts where the message does and runs to the right margin; in portrait
    // it moves down to 1.12 so that it clears the terms at 1.0.
    row(pick(1.0, 1.12),
        {{messageX, customer.attn + " - Count: " + std::to_string(customer.count)}}, right(), mid,
        true);
    printMessage(message, mid);
    if (!portrait_) text("TOTAL", 9.0, 7.65, 10, true);
    text("To:", 0.5, 2.1, mid, true);
    text("Invoice:", kInvoiceCaptionX, 2.45, mid, true);
    text("Date:", 0.5, 2.82, mid, true);
    text("Customer ID:", 0.5, 3.1, mid, true);
    text("Rep:", pick(8.5, 7.2), 3.1, mid, true);
    text("Terms:", 5.25, 1.0, cap, true);
    text(termsText(customer.blockStr), 6.0, 1.0, cap, false);
    for (const Caption& c : kCaptions) {
        const double x = pick(c.landscape, c.portrait);
        // Upright, the columns stand closer: a size smaller keeps "NOTICE FEE" off "ADD KSR".
        if (x >= 0) text(c.text, x, 3.8, pick(cap, 8.5), true);
    }
    row(2.05, {{1.0, customer.name}}, right(), big, false);
    row(2.19, {{1.0, customer.address}}, right(), big, false);
    // "Invoice:" stands just below the city line and on the phone's: both end where it begins.
    row(2.33, {{1.0, trimmed(customer.city) + " " + customer.zip}}, kInvoiceCaptionX, big, false);
    row(2.47, {{1.0, customer.phone1 + " " + customer.phone2}}, kInvoiceCaptionX, big, false);
    // lineDate is the date of the first line printed on this page.
    text(InVal(lineDate), 1.15, 2.82, big, false);
    text(customer.code, 2.0, 3.1, big, false);
    text(customer.rep, pick(9.0, 7.7), 3.1, big, false);
    text(std::to_string(invNo), 4.25, 2.45, big, false);
    text("Page: " + std::to_string(page), pick(9.5, 7.5), 2.5, big, false);
    text("Date Printed: " + InVal(today_), pick(8.0, 6.0), 2.65, big, false);
}

void InvoicePages::row(double y, const std::vector<Field>& fields, double end, double size,
                       bool bold) {
    docs_.state.SetPrintFont(size, bold);
    printRow(docs_.frame, docs_.state.PrintFont, y, fields, end);
}

void InvoicePages::printMessage(const std::vector<std::string>& lines, double size) {
    constexpr double kFirstY = 1.25, kLastY = 1.76;
    // The line spacing is fixed from the size first asked for and shrinks with the font. At 10
    // points the lines are 0.17 in apart, and the 0.51 in between kFirstY and kLastY holds 4
    // lines. Shrunk to 6 points, they are 0.102 in apart, and 6 lines fit.
    const double step = 0.17 / size;  // per point: lines 0.17 in apart at the size asked for
    constexpr double kSmallest = 6;
    const double x = pick(7.0, 5.25), room = right() - x;
    const auto wrapped = [&](const std::vector<std::string>& from, double points) {
        docs_.state.SetPrintFont(points, true);
        std::vector<std::string> out;
        for (const std::string& line : from) {
            const std::vector<std::string> parts = wrapToWidth(line, docs_.state.PrintFont, room);
            out.insert(out.end(), parts.begin(), parts.end());
        }
        return out;
    };
    const auto fits = [&](size_t count, double points) {
        // Zero lines always fit; the epsilon lets a line that lands exactly on kLastY through
        // despite rounding.
        return count == 0 || kFirstY + step * points * double(count - 1) <= kLastY + 1e-9;
    };
    // Wrapped at the size asked for, then set one point smaller at a time, down to kSmallest,
    // until the wrapped lines fit.
    std::vector<std::string> shown = wrapped(lines, size);
    while (!fits(shown.size(), size) && size > kSmallest) shown = wrapped(lines, --size);
    // Too many short lines even so: they run on as one text.
    if (!fits(shown.size(), size)) {
        // Joined with single spaces, so the wrap fills each row instead of leaving short lines.
        std::string joined;
        for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
        shown = wrapped({joined}, size);
    }
    // Lines that still overflow at the smallest size are cut: only rows that fit are printed.
    for (size_t i = 0; i < shown.size() && fits(i + 1, size); ++i)
        text(shown[i], x, kFirstY + step * size * double(i), size, true);
}

Currency InvoicePages::InvoiceLine(int index, Currency runningTotal, const TDetailLine& line,
                                   const TOrder& order, bool netOfPayments) {
    // Rows are 0.15 in apart from 4.2; index counts rows on the page from the invoice's
    // firstIndex.
    const double y = 4.2 + 0.15 * index;
    const double size = pick(10, 9);
    const Currency amount = billing::LineAmount(line, netOfPayments);
    // The amounts first: at their widest they are set smaller, and the first may move left,
    // where the line's texts then end.
    std::vector<Field> amounts = {{pick(5.5, 4.0), billing::MoneyField(billing::LineCharge(line))},
                                  {pick(6.5, 4.75), billing::MoneyField(line.Postage)},
                                  {pick(7.7, 5.5), billing::MoneyField(line.Cert_Fee)},
                                  {pick(8.8, 6.25), billing::MoneyField(line.Add_Ksr)}};
    // Portrait shows the payment and the line's own amount; landscape shows the running balance,
    // runningTotal plus this line.
    if (portrait_) {
        amounts.push_back({7.0, billing::MoneyField(line.Payment)});
        amounts.push_back({7.75, billing::MoneyField(amount)});
    } else {
        amounts.push_back({9.9, billing::MoneyField(runningTotal + amount)});
    }
    docs_.state.SetPrintFont(size, false);
    const double amountsX =
        printFigures(docs_.frame, docs_.state.PrintFont, y, amounts, amountsRight());
    // The order number is whole: set smaller to its column, and where even that is too narrow
    // the customer's reference after it moves right.
    const double orderX = pick(4.3, 2.8);
    const std::string orderNo = std::to_string(line.Lien_No);
    const PrintFont orderFont =
        fittedFont(orderNo, docs_.state.PrintFont, pick(4.8, 3.25) - orderX);
    // The reference starts at its column, or just after the order number and one space, whichever
    // is further right.
    const double referenceX =
        std::max(pick(4.8, 3.25), orderX + textWidthInches(orderFont, ui::fromAnsi(orderNo)) +
                                      textWidthInches(orderFont, QStringLiteral(" ")));
    // These texts end at orderX, so that none runs into the order number; in portrait the VIN
    // column shows Reg42.
    row(y,
        {{pick(0.5, 0.3), order.Lic},
         {pick(1.5, 1.0), order.Make},
         {pick(2.35, 1.75), portrait_ ? order.Reg42 : order.Vin},
         {pick(4.0, 2.5), line.Code}},
        orderX, size, false);
    docs_.frame.PrintTextAt(0, orderNo, orderX, y, orderFont);
    row(y, {{referenceX, order.Color}}, amountsX, size, false);
    return amount;
}

void InvoicePages::InvoiceContinue() {
    // Placed at the footer's height for the orientation, then a new page is started for the next
    // header.
    text("Continued on Next Page", 4.75, pick(7.35, 9.35), pick(12, 10), false);
    docs_.frame.Printer().NewPage();
}

void InvoicePages::InvoiceFooter(int linesPrinted, const InvoiceCustomer& customer, Currency total,
                                 const std::function<void()>& beforeEnd) {
    // The footer sits at 7.35 in for landscape and 9.35 in for portrait.
    const double y = pick(7.35, 9.35), mid = pick(10, 9);
    text("Total Liens Invoiced:", 0.75, y, pick(11, 9), true);
    text(std::to_string(linesPrinted), 2.4, y, mid, true);
    text("Total: ", pick(8.8, 5.8), y, pick(11, 9), true);
    docs_.state.SetPrintFont(mid, false);
    // The total is set right in the amounts column, as the line amounts are.
    printFigures(docs_.frame, docs_.state.PrintFont, y,
                 {{pick(9.9, 6.9), billing::MoneyField(total)}}, amountsRight());
    const LegendPlace* places = portrait_ ? kPortraitLegend : kLandscapeLegend;
    const double rows[] = {pick(7.8, 9.8), pick(7.92, 9.92)};
    for (int i = 0; i < 10; ++i)
        text(kLegend[i], places[i].x, rows[places[i].row], pick(8, 7), false);
    const TCompany& company = docs_.company;
    row(pick(8.1, 10.1),
        {{0.5, company.CName + " - " + company.Address + " - " + company.City + " " + company.Zip +
                   " - " + company.Phone1}},
        right(), 6, false);
    // Unless the company's NoInvoiceAddress is set, a further page carries the company and
    // customer address blocks.
    if (!noAddress_) {
        TReportPrinter& printer = docs_.frame.Printer();
        printer.NewPage();
        const std::string lines[] = {
            company.CName, company.Address,  company.City + " " + company.Zip,
            customer.name, customer.address, trimmed(customer.city) + " " + customer.zip};
        for (int i = 0; i < 6; ++i) {
            // Portrait prints upright. Landscape prints rotated by 90, with the across offsets
            // becoming x. Example: i 4 prints at x 1.0, y 2.55 in portrait, and at x 2.55, y 7.5
            // in landscape.
            if (portrait_)
                text(lines[i], i < 3 ? 0.75 : 1.0, (i < 3 ? 0.75 : 2.4) + 0.15 * (i % 3), 9, false);
            else
                text(lines[i], (i < 3 ? 0.75 : 2.4) + 0.15 * (i % 3), 7.5, 9, false, 90);
        }
    }
    // beforeEnd runs while the job is still open, just before EndPrintJob.
    if (beforeEnd) beforeEnd();
    docs_.frame.EndPrintJob();
}

namespace {

// The line's order; an order number that no order has prints empty texts, never another
// order's.
void loadLineOrder(DocumentContext& docs, int orderNo) {
    // When no order has the number, the order is cleared and keeps only its number, so the
    // previous line's order texts never print here.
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
    // When netOfPayments is unset, the orientation decides: portrait invoices print net of
    // payments, landscape ones do not.
    const bool net = invoice.netOfPayments.value_or(portrait);
    InvoicePages pages(docs, portrait, docs.company.NoInvoiceAddress, today);
    PrintJobScope job(docs.frame);
    // An invoice without lines gets a header dated 0 and no order loaded; the header and footer
    // still print, with 0 lines invoiced.
    const TDateTime firstDate = invoice.lines.empty() ? 0 : invoice.lines.front().Date;
    if (!invoice.lines.empty()) loadLineOrder(docs, invoice.lines.front().Lien_No);
    int page = 1;
    pages.InvoiceHeader(page, invoice.invNo, invoice.customer, invoice.copies, true,
                        invoice.message, firstDate);
    // Example: firstIndex 0 with 20 rows a page uses rows 0 to 19; the 21st line starts page 2
    // back at row 0.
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
        // A skipped acquisition line still uses its row, since index advances, but it is not
        // printed, counted or totalled.
        if (!(invoice.skipAcquisitions && line.Code == "A")) {
            loadLineOrder(docs, line.Lien_No);
            total += pages.InvoiceLine(index, total, line, docs.order, net);
            ++printed;
        }
        ++index;
    }
    // A recorded total replaces the sum of the printed lines, so an issued invoice shows its
    // ledger amount.
    if (invoice.total) total = *invoice.total;
    pages.InvoiceFooter(printed, invoice.customer, total, invoice.beforeOut);
    return total;
}

InvoicePrint IssuedInvoicePrint(const TInvoice& invoice, bool portraitNow) {
    InvoicePrint print;
    print.invNo = invoice.InvNo;
    print.customer = InvoiceCustomer::ByCode(invoice.CusCode);
    print.lines = invoice.Lines;
    print.message = MessageLines(invoice.Notes);
    print.total = invoice.Amount;
    print.netOfPayments = billing::IssuedNetOfPayments(invoice, portraitNow);
    return print;
}

std::vector<std::string> MessageLines(const std::string& notes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : notes) {
        // Splits at "\n" and drops "\r", so CRLF and LF text give the same lines. Empty lines
        // between breaks are kept, and a trailing break adds no empty last line: "A\r\n\r\nB\r\n"
        // gives "A", "", "B".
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
