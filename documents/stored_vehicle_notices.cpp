/*
 * Fills two notices, a notice on form "31" and a stored-vehicle notice on the drawn form "tnsv".
 * Both choose company or customer details by a flag: DOJNotice uses the context's isTower, and
 * PrintStoredNotice uses the company's Pause. Money amounts pass through dollars, and the stored
 * notice prints one party's four address lines only when a party number above zero is given.
 */
#include <cstdio>

#include "data/company.h"
#include "data/customer.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/notices.h"
#include "documents/parties.h"
#include "platform/core/format_float.h"

namespace {

// Uses thousands separators and two decimals, with negatives in parentheses: 1234.5 becomes
// "$1,234.50" and -12 becomes "$(12.00)".
std::string dollars(Currency amount) {
    return numbers::FormatFloat("$#,##0.00;$(#,##0.00)", amount.toDouble());
}

}  // namespace

void DOJNotice(DocumentContext& c) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    const TCompany& co = c.company;
    const TCustomer& cu = c.customer;
    FormPen pen(c, 0);

    c.frame.DrawForm("31", c.page());
    s.SetPrintFont(8, true);
    s.SetSignatureFont();

    const bool tower = c.isTower;
    pen.row(2.10, {{0.65, tower ? co.CName : o.CustName}, {6.75, InVal(o.Lien)}});
    const std::string street =
        tower ? trimmedText(co.Address2) + ", " + trimmedText(co.MCity) + " " + co.MZip
              : trimmedText(cu.Address2) + ", " + trimmedText(cu.MCity) + " " + cu.MZip;
    pen.row(2.60, {{0.65, street}, {6.75, tower ? co.Phone1 : cu.Phone1}});
    pen.row(3.20,
            {{0.75, o.Make},
             {1.60, std::to_string(o.Year) + " " + o.Model + " " + o.Body},
             {3.00, trimmedText(o.Lic) + " " + trimmedText(o.State) + " " + Right(InVal(o.Exp), 2)},
             {4.30, o.Vin},
             {6.00, "CRef#: " + std::to_string(o.Order)},
             {7.00, InVal(o.DateIn)}});
    pen.row(10.47, {{1.90, o.CustName}, {4.95, co.CName}});
    // The contact signs in the signature font set above, just over the names row at 10.47.
    pen.signature(1.90, 10.22, co.Contact);
}

void PrintStoredNotice(DocumentContext& c, int party, const std::string& date) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    const TCompany& co = c.company;
    const TCustomer& cu = c.customer;
    FormPen pen(c, 0);
    // A party of 0 or below gives no addressee, and the address block at the end is then skipped.
    const Lines* addressee = party > 0 ? &PartyEntry(s, party) : nullptr;

    s.FormContrast = false;
    s.SetPrintFont(10, true);
    c.frame.NewDrawForm("tnsv");

    const bool tower = co.Pause;
    pen.row(0.88, {{6.75, orderReference(o, " ")}});
    char yearMake[160];
    // snprintf cuts the year and make at 159 characters and always ends the buffer with a
    // terminator.
    std::snprintf(yearMake, sizeof yearMake, "%d %s", o.Year, o.Make.c_str());
    pen.row(4.15, {{0.65, yearMake},
                   {2.20, o.Body},
                   {3.10, o.Lic + " " + o.State + " " + (o.Exp != 0 ? Right(InVal(o.Exp), 4) : "")},
                   {5.80, o.Engno}});
    pen.row(4.65, {{0.60, o.Vin}, {2.20, trimmedText(o.Instr1)}, {5.80, InVal(o.DateIn)}});
    pen.row(5.15, {{3.10, trimmedText(o.Instr3)}});
    pen.row(5.65, {{0.60, trimmedText(o.Instr2)}, {5.80, std::to_string(o.Mile)}});
    pen.row(6.10, {{0.60, tower ? co.CName : o.CustName}});
    pen.row(7.50,
            {{0.60, date}, {1.60, tower ? co.City : o.CustCity}, {3.27, trimmedText(o.CustName)}});
    pen.text(5.30, 9.33, dollars(o.Towing));
    pen.text(5.30, 9.45, dollars(o.Rate));
    pen.text(5.30, 9.57, dollars(co.Postage));
    pen.text(5.30, 9.69, dollars(o.Other3));
    // The customer's block ends where the tower's begins, else where the amounts begin.
    const double block = tower ? 4.50 : 5.30;
    if (tower) {
        pen.row(9.40, {{4.50, co.CName}});
        pen.row(9.52, {{4.50, co.Address}});
        pen.row(9.64, {{4.50, co.City + " " + co.Zip}});
    }
    // The customer's lines print in either case, limited to end at block. For example, with a
    // tower they stop at 4.50, before the company's lines.
    pen.row(9.40, {{1.00, o.CustName}}, block);
    pen.row(9.52, {{1.00, cu.Address2}}, block);
    pen.row(9.64, {{1.00, cu.MCity + " " + cu.MZip}}, block);
    pen.row(9.76, {{1.00, cu.Phone1}}, block);

    if (addressee) {
        const Lines& p = *addressee;
        pen.row(2.96, {{1.00, p.Line1}});
        pen.row(3.08, {{1.00, p.Line2}});
        pen.row(3.20, {{1.00, p.Line3}});
        pen.row(3.36, {{1.00, p.Line4}});
    }
}
