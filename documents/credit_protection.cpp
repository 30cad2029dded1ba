/*
 * Fills form "38" in portrait for the current order with the customer, the vehicle and its
 * charges. It prints two totals: sixty days at the daily rate, and the customer's own day count,
 * each plus towing and `Other3`. The end date it prints several times is the mailing date plus the
 * customer's days when those end by the sale, and otherwise the sale date. The previous
 * orientation is kept in the print state before the page is turned to portrait, and the function
 * always returns true.
 */
#include "data/customer.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "platform/core/format_float.h"
#include "platform/print/report_printer.h"

namespace {

// Thousands separators and two decimals, with negative amounts in parentheses instead of a minus
// sign; `formatB` adds a leading dollar sign.
std::string formatA(Currency v) {
    return numbers::FormatFloat("#,##0.00;(#,##0.00)", v.toDouble());
}
std::string formatB(Currency v) {
    return numbers::FormatFloat("$#,##0.00;($#,##0.00)", v.toDouble());
}

}  // namespace

bool PrintCPA(DocumentContext& c) {
    const TOrder& o = c.order;
    TReportPrinter& printer = c.frame.Printer();
    c.state.SavedOrientation = printer.Orientation();
    printer.SetOrientation(TOrientation::Portrait);
    c.state.SetPrintFont(7, true);

    // `Rate` is charged per day: sixty days of it here, and `days` of it in `customerTotal`.
    const Currency sixty = o.Rate * 60;
    const int days = c.customer.Counts;
    // The customer's days count from the mailing, and only while they end before the sale; an
    // order not yet mailed has nothing to count from.
    const int cut = o.Lien < 1 || o.Lien + days > o.Sale ? 0 : days;
    // Lien day 100, 30 days and sale day 140: 130 is not after 140, so cut is 30 and the end date
    // is day 130. With sale day 120 the cut is 0 and the sale date prints. A sum exactly equal to
    // the sale still counts.
    const std::string endDate = InVal(cut > 0 ? o.Lien + cut : o.Sale);
    const Currency sixtyDayTotal = o.Towing + sixty + o.Other3;
    // Unlike the end date, this total always uses the customer's full day count, even when the cut
    // is 0.
    const Currency customerTotal = o.Rate * days + o.Towing + o.Other3;

    c.frame.DrawForm("38", c.page());
    // The face stays as the form's last text left it.
    c.state.PrintFont.size = 9;
    c.state.PrintFont.bold = true;
    FormPen pen(c);
    pen.row(0.77, {{0.65, trimmedText(o.CustName)},
                   {3.65, trimmedText(o.Color)},
                   {4.65, InVal(o.DateIn)},
                   {7.15, InVal(o.Lien)}});
    pen.row(0.89, {{0.65, o.CustAddress}});
    pen.row(1.01, {{0.65, trimmedText(o.CustCity + " " + o.CustZip)}});
    pen.text(7.15, 1.13, formatA(o.Towing));
    pen.text(7.15, 1.33, formatA(o.Rate));
    pen.text(7.15, 1.53, formatA(o.Other3));
    // The sixty-day total prints only when counting from the mailing; the phone row then stops at
    // 4.65 so it ends before that figure.
    if (cut > 0) pen.text(4.65, 1.83, formatA(sixtyDayTotal));
    pen.row(1.85, {{0.65, o.CustPhone1}}, cut > 0 ? 4.65 : kPortraitRight);
    pen.row(2.43, {{0.55, o.Lic},
                   {2.03, o.State},
                   {2.55, trimmedText(o.Vin)},
                   {5.85, std::to_string(o.Year)},
                   {6.28, o.Make},
                   {6.78, Left(o.Model, 5)},
                   {7.55, o.Body}});
    pen.text(2.65, 3.85, "60");
    pen.text(5.65, 3.85, formatB(sixtyDayTotal));
    pen.text(3.65, 4.43, std::to_string(days));
    pen.text(1.25, 4.46, formatB(customerTotal));
    pen.text(5.3, 4.46, endDate);
    pen.text(5.85, 4.75, endDate);
    pen.text(6.05, 5.95, "60");
    pen.text(2.25, 6.09, formatB(sixtyDayTotal));
    pen.text(7.05, 6.81, std::to_string(days));
    pen.text(1.55, 6.83, formatB(customerTotal));
    pen.text(cut > 0 ? 1.3 : 1.25, 6.97, endDate);
    pen.text(5.0, 7.25, endDate);
    pen.row(9.73, {{1.55, trimmedText(o.Color)}});
    return true;
}
