#include "data/company.h"
#include "data/customer.h"
#include "data/ksr.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/vehicle_report.h"
#include "platform/print/report_printer.h"

namespace {

// The state and the year of an expiry: "CA 2024", or "CA N/A" when it is not set.
std::string stateAndExpiryYear(const std::string& state, TDateTime expiry) {
    return state + " " + (expiry < 1 ? "N/A" : expiryYear(expiry));
}

// After the certification page: the vessel's DMV report under "Use KSR:", and its trailer's
// report on a page of its own; a page break at the end so whatever the caller prints next
// starts clean.
void addDmvReports(DocumentContext& c) {
    const TOrder& o = c.order;
    TReportPrinter& printer = c.frame.Printer();
    printer.NewPage();
    if (c.company.Extract)
        PrintKSR(c, o.ReqNo);
    else
        c.ksr.SetIndex("ORDER");
    if (o.TowType != "T") return;
    try {
        printer.NewPage();
        PrintKsrOfControl(c, o.ReqNo2);
    } catch (...) {
        printer.NewPage();
        c.ksr.SetIndex("ORDER");
        throw;
    }
    printer.NewPage();
    c.ksr.SetIndex("ORDER");
}

}  // namespace

bool CertBShort(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    drawCertificationForm(c, "177", 8);
    FormPen pen(c);
    pen.text(0.5, 1.0, orderReference(o));
    pen.text(5.5, 4.8, "Bundled under Cert#: " + c.printCertNumber);

    pen.text(1.61, 2.36, o.Lic);
    pen.text(2.7, 2.36, o.State);
    pen.text(3.1, 2.36, expiryText(o.Exp));
    pen.textWithin(4.0, 2.36, o.Make, 4.87 - 4.0);
    pen.text(4.87, 2.36, o.Body);
    pen.textWithin(5.61, 2.36, o.TStatus, 6.61 - 5.61);
    pen.text(6.61, 2.36, o.Vin);
    pen.text(1.61, 2.69, o.Lic2);
    pen.text(2.7, 2.69, o.State2);
    pen.text(3.1, 2.69, expiryText(o.Exp2));
    pen.textWithin(4.0, 2.69, o.Make2, 4.47 - 4.0);
    pen.text(4.47, 2.69, Right(std::to_string(o.Year2), 2));
    pen.text(5.61, 2.69, o.Vin2);
    printTwoDigitDate(pen, o.DateIn, {4.86, 5.46, 6.11}, 2.9);
    pen.text(1.51, 4.25, c.customer.Newspaper);
    if (o.Sale >= 1) {
        const std::string sale = InVal(o.Sale);
        pen.text(1.61, 5.52, characters(sale, 1, 2));
        pen.text(2.11, 5.52, characters(sale, 4, 5));
        pen.text(2.56, 5.52, characters(sale, 7, 10));
    }

    const Currency storage = storageToSale(c);
    pen.text(5.1, 6.58, money10(o.Towing));
    pen.text(5.1, 6.76, money10(storage));
    pen.text(5.1, 6.92, money10(o.Labor));
    pen.text(5.1, 7.1, money10(o.Other3));
    pen.text(5.1, 7.56, money10(o.Towing + o.Labor + storage + o.Other3));
    pen.text(1.61, 8.77, InVal(o.Sale));
    pen.text(3.15, 8.77, trimmedText(o.CustName) + " by");
    pen.textWithin(1.61, 9.06, o.CustName, 3.5 - 1.61);
    pen.text(3.5, 9.06, areaCode(o.CustPhone1));
    pen.text(4.0, 9.06, phoneNumberAt6(o.CustPhone1));
    pen.textWithin(1.61, 9.37, trimmedText(o.CustAddress), 4.92 - 1.61);
    pen.textWithin(1.61, 9.68, trimmedText(o.CustCity) + " " + trimmedText(o.CustZip), 4.92 - 1.61);

    const bool parties = c.state.PartyCount > 0;
    pen.text(1.49, parties ? 3.34 : 3.28, "X");
    pen.text(1.49, parties ? 4.47 : 4.45, "X");

    if (!co.Pause) {
        pen.textWithin(4.92, 9.06, co.CName, 6.87 - 4.92);
        pen.text(6.87, 9.06, co.RegNo);
        pen.textWithin(4.92, 9.37, trimmedText(co.Address), 6.62 - 4.92);
        pen.text(6.62, 9.37, areaCode(co.Phone1));
        pen.text(7.05, 9.37, phoneNumberAt6(co.Phone1));
        pen.text(4.92, 9.68, trimmedText(co.City) + " " + trimmedText(co.Zip));
    }
    addDmvReports(c);
    return true;
}

bool CertBLong(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    drawCertificationForm(c, "178", 7);
    FormPen pen(c);
    pen.text(7.0, 0.5, orderReference(o));
    pen.text(4.52, 4.35, c.printCertNumber);

    pen.text(1.61, 2.39, o.Lic);
    pen.text(3.03, 2.39, stateAndExpiryYear(o.State, o.Exp));
    pen.textWithin(4.16, 2.39, o.Make, 5.04 - 4.16);
    pen.text(5.04, 2.39, o.Body);
    pen.textWithin(5.86, 2.39, o.TStatus, 6.86 - 5.86);
    pen.text(6.86, 2.39, o.Vin);
    pen.text(1.61, 2.71, o.Lic2);
    pen.text(3.03, 2.71, stateAndExpiryYear(o.State2, o.Exp2));
    pen.textWithin(4.16, 2.71, o.Make2, 5.04 - 4.16);
    pen.text(5.04, 2.71, std::to_string(o.Year2));
    pen.text(6.86, 2.71, o.Vin2);
    printTwoDigitDate(pen, o.DateIn, {4.75, 5.4, 5.9}, 2.91);
    pen.text(1.51, 5.05, c.customer.Newspaper);
    printTwoDigitDate(pen, o.Sale, {1.65, 2.05, 2.45}, 6.1);

    const Currency storage = storageToSale(c);
    const Currency charges[] = {o.Towing, storage, o.Labor, o.Other3,
                                o.Towing + o.Labor + storage + o.Other3};
    const double rows[] = {7.29, 7.49, 7.69, 7.89, 8.19};
    for (int k = 0; k < 5; ++k) {
        pen.text(4.3, rows[k], money10(charges[k]));
        pen.text(5.8, rows[k], "N/A");
    }
    if (o.Sale >= 1) pen.text(1.6, 9.4, InVal(o.Sale));
    pen.text(3.1, 9.4, o.CustName);
    pen.textWithin(0.6, 9.7, o.CustName, 3.0 - 0.6);
    pen.text(3.0, 9.7, areaCode(o.CustPhone1));
    pen.text(3.45, 9.7, phoneNumberAt6(o.CustPhone1));
    pen.text(0.6, 10.02, o.CustAddress2);
    pen.text(0.6, 10.34, o.CustMCity + " " + o.CustMZip);

    switch (o.Days) {
        case 0:
            for (double y : {3.26, 4.03, 4.66}) pen.text(1.49, y, "X");
            break;
        case 2:
            pen.text(1.49, 2.82, "X");
            break;
        case 3:
            pen.text(1.49, 2.94, "X");
            break;
        default:
            break;
    }

    if (!co.Pause) {
        pen.text(4.35, 9.7, co.CName);
        pen.text(6.85, 9.7, co.RegNo);
        pen.text(4.35, 10.02, co.Address2);
        pen.text(6.85, 10.02, areaCode(co.Phone1));
        pen.text(7.25, 10.02, phoneNumberAt6(co.Phone1));
        pen.text(4.35, 10.34, co.MCity + " " + co.MZip);
    }
    addDmvReports(c);
    return true;
}
