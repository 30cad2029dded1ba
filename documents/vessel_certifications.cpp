/*
 * Fills the vessel certification forms "177" (short) and "178" (long) from the current order. Each
 * form prints one row of the order's plate, state, expiry, make, body, status and VIN, and a
 * second row from Lic2, State2 and the like. It then prints the dates, the charges with their
 * total, the sale line and the customer's block, with the company's agent block beside it unless
 * co.Pause is set. addDmvReports then adds the report pages. Both functions return true.
 */
#include "data/company.h"
#include "data/customer.h"
#include "data/ksr.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/mailing_marks.h"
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
    // Without Extract no report is printed; only the tag is set back to ORDER.
    if (c.company.Extract)
        PrintKSR(c, o.ReqNo);
    else
        c.ksr.SetIndex("ORDER");
    // For any other tow type the function ends here, with no page break after the first report.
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
    pen.text(5.5, 4.8, "Bundled under Cert#: " + mailedCertNumber(c));

    pen.row(2.36, {{1.61, o.Lic},
                   {2.7, o.State},
                   {3.1, expiryText(o.Exp)},
                   {4.0, o.Make},
                   {4.87, o.Body},
                   {5.61, o.TStatus},
                   {6.61, o.Vin}});
    // The second row prints only the last two digits of Year2, so 2015 gives "15".
    pen.row(2.69, {{1.61, o.Lic2},
                   {2.7, o.State2},
                   {3.1, expiryText(o.Exp2)},
                   {4.0, o.Make2},
                   {4.47, Right(std::to_string(o.Year2), 2)},
                   {5.61, o.Vin2}});
    printTwoDigitDate(pen, o.DateIn, {4.86, 5.46, 6.11}, 2.9);
    pen.text(1.51, 4.25, c.customer.Newspaper);
    // The sale date's text is cut into characters 1-2, 4-5 and 7-10 for three boxes. Nothing
    // prints when Sale is below 1.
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
    // This form's total is towing, labour, storage and Other3; Other2 is not printed.
    pen.text(5.1, 7.56, money10(o.Towing + o.Labor + storage + o.Other3));
    pen.row(8.77, {{1.61, InVal(o.Sale)}, {3.15, trimmedText(o.CustName) + " by"}});
    // Built here but printed at 9.06 only after the agent's name and registration number may have
    // been added to it.
    std::vector<Field> phoneLine = {
        {1.61, o.CustName}, {3.5, areaCode(o.CustPhone1)}, {4.0, phoneNumberAt6(o.CustPhone1)}};
    // The address and the city stop at 4.92, where the agent's block begins, which leaves 3.31 of
    // room.
    pen.textWithin(1.61, 9.37, trimmedText(o.CustAddress), 4.92 - 1.61);
    pen.textWithin(1.61, 9.68, trimmedText(o.CustCity) + " " + trimmedText(o.CustZip), 4.92 - 1.61);

    // With any parties, the two X marks sit at 3.34 and 4.47 instead of 3.28 and 4.45.
    const bool parties = c.state.PartyCount > 0;
    pen.text(1.49, parties ? 3.34 : 3.28, "X");
    pen.text(1.49, parties ? 4.47 : 4.45, "X");

    // The agent's block beside the customer's: the customer's phone ends where its name begins.
    if (!co.Pause) {
        phoneLine.push_back({4.92, co.CName});
        phoneLine.push_back({6.87, co.RegNo});
        pen.row(9.37, {{4.92, trimmedText(co.Address)},
                       {6.62, areaCode(co.Phone1)},
                       {7.05, phoneNumberAt6(co.Phone1)}});
        pen.row(9.68, {{4.92, trimmedText(co.City) + " " + trimmedText(co.Zip)}});
    }
    pen.row(9.06, phoneLine);
    addDmvReports(c);
    return true;
}

bool CertBLong(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    drawCertificationForm(c, "178", 7);
    FormPen pen(c);
    pen.row(0.5, {{7.0, orderReference(o)}});
    pen.text(4.52, 4.35, mailedCertNumber(c));

    pen.row(2.39, {{1.61, o.Lic},
                   {3.03, stateAndExpiryYear(o.State, o.Exp)},
                   {4.16, o.Make},
                   {5.04, o.Body},
                   {5.86, o.TStatus},
                   {6.86, o.Vin}});
    pen.row(2.71, {{1.61, o.Lic2},
                   {3.03, stateAndExpiryYear(o.State2, o.Exp2)},
                   {4.16, o.Make2},
                   {5.04, std::to_string(o.Year2)},
                   {6.86, o.Vin2}});
    printTwoDigitDate(pen, o.DateIn, {4.75, 5.4, 5.9}, 2.91);
    pen.text(1.51, 5.05, c.customer.Newspaper);
    printTwoDigitDate(pen, o.Sale, {1.65, 2.05, 2.45}, 6.1);

    const Currency storage = storageToSale(c);
    const Currency charges[] = {o.Towing, storage, o.Labor, o.Other3,
                                o.Towing + o.Labor + storage + o.Other3};
    const double rows[] = {7.29, 7.49, 7.69, 7.89, 8.19};
    // Each of the five amounts, with the total last at 8.19, gets "N/A" beside it at 5.8.
    for (int k = 0; k < 5; ++k) {
        pen.text(4.3, rows[k], money10(charges[k]));
        pen.text(5.8, rows[k], "N/A");
    }
    std::vector<Field> saleLine;
    // The sale date prints only when Sale is at least 1. The customer's name always prints,
    // without " by".
    if (o.Sale >= 1) saleLine.push_back({1.6, InVal(o.Sale)});
    saleLine.push_back({3.1, o.CustName});
    pen.row(9.4, saleLine);
    // The agent's block beside the customer's: each customer line ends where it begins.
    std::vector<Field> lines[] = {
        {{0.6, o.CustName}, {3.0, areaCode(o.CustPhone1)}, {3.45, phoneNumberAt6(o.CustPhone1)}},
        {{0.6, o.CustAddress2}},
        {{0.6, o.CustMCity + " " + o.CustMZip}}};
    // The agent's block uses the company's mailing address (Address2, MCity, MZip), as the
    // customer's block uses the customer's.
    if (!co.Pause) {
        lines[0].insert(lines[0].end(), {{4.35, co.CName}, {6.85, co.RegNo}});
        lines[1].insert(
            lines[1].end(),
            {{4.35, co.Address2}, {6.85, areaCode(co.Phone1)}, {7.25, phoneNumberAt6(co.Phone1)}});
        lines[2].push_back({4.35, co.MCity + " " + co.MZip});
    }
    pen.row(9.7, lines[0]);
    pen.row(10.02, lines[1]);
    pen.row(10.34, lines[2]);

    // Days 0 marks three boxes, 2 and 3 mark one each, and any other value marks none.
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

    addDmvReports(c);
    return true;
}
