#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "documents/form_pen.h"
#include "platform/core/currency.h"
#include "platform/core/date_format.h"

struct DocumentContext;
struct TDetailLine;
class TInvoice;
class TOrder;

// The customer an invoice is addressed to, from its own CUSTOMER.DBF row.
struct InvoiceCustomer {
    std::string code, name, address, city, zip, phone1, phone2, attn, rep, blockStr;
    int count = 0;

    // The customer with that code; only the code when no customer has it.
    static InvoiceCustomer ByCode(const std::string& code);
};

// The pages of one printed invoice, in landscape or, with the company option "Portrait
// Invoice", in portrait: the header of each page, the lines, the continuation note, and the
// footer with the totals, the fee-code legend and (unless "No Invoice Address") the address
// page. One invoice is one print job: the first header opens it, the footer ends it.
class InvoicePages {
  public:
    InvoicePages(DocumentContext& docs, bool portrait, bool noAddress, TDateTime today);

    // Lines a page holds.
    int pageLines() const { return portrait_ ? 33 : 20; }

    void InvoiceHeader(int page, int invNo, const InvoiceCustomer& customer, int copies,
                       bool firstPage, const std::vector<std::string>& message, TDateTime lineDate);
    // Prints `line` of `order` at `index` on the page; the line's amount, net of its PAYMENT
    // when `netOfPayments`.
    Currency InvoiceLine(int index, Currency runningTotal, const TDetailLine& line,
                         const TOrder& order, bool netOfPayments);
    void InvoiceContinue();
    // `beforeEnd`, when given, runs once the last page is drawn, just before the job ends.
    void InvoiceFooter(int linesPrinted, const InvoiceCustomer& customer, Currency total,
                       const std::function<void()>& beforeEnd = {});

  private:
    void text(const std::string& s, double x, double y, double size, bool bold, int rotation = 0);
    // Fields of the line y in the font's size and weight, each cut where the next one starts.
    void row(double y, const std::vector<Field>& fields, double end, double size, bool bold);
    // The right edge of what prints on the page.
    double right() const { return pick(kLandscapeRight, kPortraitRight); }
    // Where the amounts of a line end: upright, the last column keeps a four-figure amount at
    // its place, a tenth into the margin.
    double amountsRight() const { return pick(kLandscapeRight, kPortraitRight + 0.1); }
    // The message beside the customer's count, wrapped within the sheet's printable width and
    // set smaller when it takes more lines than its place holds.
    void printMessage(const std::vector<std::string>& lines, double size);
    // Landscape or portrait value.
    double pick(double landscape, double portrait) const {
        return portrait_ ? portrait : landscape;
    }

    DocumentContext& docs_;
    bool portrait_, noAddress_;
    TDateTime today_;
};

// One invoice to print: its number, customer, lines in order, the run's message and copies.
// Lines of code "A" are left out with their place kept empty when `skipAcquisitions` is set;
// `firstIndex` is the line index of the first line on a page. An issued invoice prints its
// ledger amount as `total` and its lines by the rule it was issued under (`netOfPayments`),
// whatever layout the company prints now.
struct InvoicePrint {
    int invNo = 0;
    std::optional<Currency> total;
    std::optional<bool> netOfPayments;
    InvoiceCustomer customer;
    std::vector<TDetailLine> lines;
    std::vector<std::string> message;
    int copies = 1;
    int firstIndex = 0;
    bool skipAcquisitions = false;
    // Runs when the invoice is drawn whole, just before its job ends and its pages go out.
    std::function<void()> beforeOut;
};

// Prints the invoice as one job; the printed total (its `total`, else the sum of the printed
// lines' amounts).
// Each line's order is loaded into the context's order; printing counts nothing.
Currency PrintInvoice(DocumentContext& docs, const InvoicePrint& invoice, TDateTime today);

// An issued invoice as PrintInvoice takes it: its ledger row's number, amount and message,
// its lines and its own customer.
InvoicePrint IssuedInvoicePrint(const TInvoice& invoice, bool portraitNow);

// The notes of an invoice as the lines its header prints.
std::vector<std::string> MessageLines(const std::string& notes);
