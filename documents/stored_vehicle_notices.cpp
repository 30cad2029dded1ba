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

    c.frame.DrawForm("31");
    s.SetPrintFont(8, true);
    s.SetSignatureFont();

    const bool tower = c.isTower;
    pen.text(0.65, 2.10, tower ? co.CName : o.CustName);
    pen.text(6.75, 2.10, InVal(o.Lien));
    if (tower)
        pen.text(0.65, 2.60,
                 trimmedText(co.Address2) + ", " + trimmedText(co.MCity) + " " + co.MZip);
    else
        pen.text(0.65, 2.60,
                 trimmedText(cu.Address2) + ", " + trimmedText(cu.MCity) + " " + cu.MZip);
    pen.text(6.75, 2.60, tower ? co.Phone1 : cu.Phone1);
    pen.text(0.75, 3.20, o.Make);
    pen.text(1.60, 3.20, std::to_string(o.Year) + " " + o.Model + " " + o.Body);
    pen.text(3.00, 3.20,
             trimmedText(o.Lic) + " " + trimmedText(o.State) + " " + Right(InVal(o.Exp), 2));
    pen.text(4.30, 3.20, o.Vin);
    pen.text(6.00, 3.20, "CRef#: " + std::to_string(o.Order));
    pen.text(7.00, 3.20, InVal(o.DateIn));
    pen.text(4.95, 10.47, co.CName);
    pen.text(1.90, 10.47, o.CustName);
    pen.signature(1.90, 10.22, co.Contact);
}

void PrintStoredNotice(DocumentContext& c, int party, const std::string& date) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    const TCompany& co = c.company;
    const TCustomer& cu = c.customer;
    FormPen pen(c, 0);
    const Lines* addressee = party > 0 ? &PartyEntry(s, party) : nullptr;

    s.FormContrast = false;
    s.SetPrintFont(10, true);
    c.frame.NewDrawForm("tnsv");

    const bool tower = co.Pause;
    pen.text(6.75, 0.88, orderReference(o, " "));
    char yearMake[160];
    std::snprintf(yearMake, sizeof yearMake, "%d %s", o.Year, o.Make.c_str());
    pen.text(0.65, 4.15, yearMake);
    pen.text(2.20, 4.15, o.Body);
    pen.text(3.10, 4.15, o.Lic + " " + o.State + " " + (o.Exp != 0 ? Right(InVal(o.Exp), 4) : ""));
    pen.text(5.80, 4.15, o.Engno);
    pen.text(0.60, 4.65, o.Vin);
    pen.text(2.20, 4.65, trimmedText(o.Instr1));
    pen.text(5.80, 4.65, InVal(o.DateIn));
    pen.text(3.10, 5.15, trimmedText(o.Instr3));
    pen.text(0.60, 5.65, trimmedText(o.Instr2));
    pen.text(5.80, 5.65, std::to_string(o.Mile));
    pen.text(0.60, 6.10, tower ? co.CName : o.CustName);
    pen.textWithin(1.60, 7.50, tower ? co.City : o.CustCity, 3.27 - 1.60);
    pen.text(0.60, 7.50, date);
    pen.text(3.27, 7.50, trimmedText(o.CustName));
    pen.text(5.30, 9.33, dollars(o.Towing));
    pen.text(5.30, 9.45, dollars(o.Rate));
    pen.text(5.30, 9.57, dollars(co.Postage));
    pen.text(5.30, 9.69, dollars(o.Other3));
    if (tower) {
        pen.text(4.50, 9.40, co.CName);
        pen.text(4.50, 9.52, co.Address);
        pen.text(4.50, 9.64, co.City + " " + co.Zip);
    }
    pen.text(1.00, 9.40, o.CustName);
    pen.text(1.00, 9.52, cu.Address2);
    pen.text(1.00, 9.64, cu.MCity + " " + cu.MZip);
    pen.text(1.00, 9.76, cu.Phone1);

    if (addressee) {
        const Lines& p = *addressee;
        pen.text(1.00, 2.96, p.Line1);
        pen.text(1.00, 3.08, p.Line2);
        pen.text(1.00, 3.20, p.Line3);
        pen.text(1.00, 3.36, p.Line4);
    }
}
