/*
 * Prints a one-page letter asking an order's customer for a named document before the lien sale
 * can go on. PrintDueDiligenceLetter checks the request, loads the order and opens the job.
 * DueDiligenceLetter then draws at fixed inch positions through a LetterPen that switches among a
 * 12 pt bold heading, a 9 pt body and 9 pt bold. A sentence that wraps pushes every later line
 * down, so the fixed y values hold only while each sentence takes one line.
 */
#include "documents/due_diligence_letter.h"

#include "data/company.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/order_numbers.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/letter_pen.h"
#include "documents/print_job_scope.h"
#include "documents/run_records.h"
#include "xb_text.h"

namespace {

// The block's mailing address when it has one, else its street address.
std::pair<std::string, std::string> mailingLines(const AddressBlock& b) {
    // Only address2 decides: a block with a mailing street but blank mcity and mzip still gets the
    // mailing pair, whose second line is then a single blank.
    if (!xbTrimBoth(b.address2).empty())
        return {xbTrimBoth(b.address2), xbTrimBoth(b.mcity) + " " + xbTrimBoth(b.mzip)};
    return {xbTrimBoth(b.address), xbTrimBoth(b.city) + " " + xbTrimBoth(b.zip)};
}

// Year 2004, Make "Ford", blank Model, Lic "ABC", State "CA" and Vin "X1" give "2004 Ford   Lic:
// ABC CA   VIN: X1". A zero Year drops the year, but the Lic and VIN captions print even when
// their values are blank.
std::string describedUnit(const TOrder& o) {
    std::string line = o.Year ? std::to_string(o.Year) + " " : "";
    line += xbTrimBoth(o.Make);
    if (!xbTrimBoth(o.Model).empty()) line += " " + xbTrimBoth(o.Model);
    line += "   Lic: " + xbTrimBoth(o.Lic) + " " + xbTrimBoth(o.State);
    line += "   VIN: " + xbTrimBoth(o.Vin);
    return line;
}

}  // namespace

void DueDiligenceLetter(DocumentContext& c, const std::string& missingDocument, TDateTime date) {
    const TOrder& o = c.order;
    const AddressBlock co = companyBlock(c.company);
    const AddressBlock cu = customerBlock(o);
    // The result picks both the caption before the unit line and the word vehicle or vessel in the
    // body sentences.
    const bool vessel = characters(o.Hold, 2, 2) == "B";
    const std::string unit = vessel ? "vessel" : "vehicle";
    c.state.FormContrast = false;
    c.state.SetSignatureFont();

    // The body in the size the letters' line step is made for.
    const PrintFont heading{"Arial", 12, true}, bold{"Arial", 9, true}, f{"Arial", 9};
    LetterPen pen(c.frame, heading);
    pen.text(xbTrimBoth(co.name), 1.0, 0.75);
    pen.use(f);
    const auto [coAddress, coCity] = mailingLines(co);
    pen.text(coAddress, 1.0, 0.95);
    pen.text(coCity, 1.0, 1.10);
    if (!xbTrimBoth(co.phone).empty()) pen.text("Phone: " + xbTrimBoth(co.phone), 1.0, 1.25);
    // The date sits at the right, on the company's street line.
    pen.text(InVal(date), 6.25, 0.95);

    const auto [cuAddress, cuCity] = mailingLines(cu);
    pen.text(xbTrimBoth(cu.name), 1.0, 2.00);
    pen.text(cuAddress, 1.0, 2.15);
    pen.text(cuCity, 1.0, 2.30);

    pen.use(bold);
    std::string reference = "Re: Order No. " + std::to_string(o.Order);
    if (!xbTrimBoth(o.Color).empty()) reference += "   Your Ref: " + xbTrimBoth(o.Color);
    pen.text(reference, 1.0, 2.80);
    pen.sentence(std::string(vessel ? "Vessel: " : "Vehicle: ") + describedUnit(o), 1.0, 2.95);

    pen.use(f);
    pen.text("Dear " + xbTrimBoth(cu.name) + ":", 1.0, 3.45);
    pen.sentence("To go on with the lien sale of the " + unit +
                     " described above we need the following document from you:",
                 1.0, 3.75);
    pen.use(bold);
    // Indented half an inch past the body, so its wrapped lines also start at 1.5 and still end at
    // the pen's 8-inch margin.
    pen.sentence(xbTrimBoth(missingDocument), 1.5, 4.20);
    pen.use(f);
    pen.sentence(
        "Please send it to us as soon as you can, with the order number above written on "
        "it.  The lien sale of this " +
            unit + " cannot go on until we have received it.",
        1.0, 4.65);
    std::string questions =
        "If you do not have this document, or have any question about it, please call us";
    questions += xbTrimBoth(co.phone).empty() ? "." : " at " + xbTrimBoth(co.phone) + ".";
    pen.sentence(questions, 1.0, 5.10);
    pen.text("Thank you,", 1.0, 5.55);
    pen.use(c.state.Label40);
    // The contact is cut to 4 inches in the signature font, with a blank's width kept free as
    // cutToWidth does.
    pen.text(cutToWidth(c.company.Contact, c.state.Label40, 4.0), 1.0, 6.05);
    pen.use(f);
    pen.text(xbTrimBoth(co.name), 1.0, 6.30);
}

std::string PrintDueDiligenceLetter(DocumentContext& c, int orderNo,
                                    const std::string& missingDocument, TDateTime date) {
    // Both checks run before anything is loaded or any job is started, so a refused letter leaves
    // c.order and the printer alone. An orderNo of 0 or below is refused without a table lookup.
    if (xbTrimBoth(missingDocument).empty()) return kNoMissingDocument;
    if (orderNo <= 0 || !ordernumbers::OrderExists(c.data.tbSingleOrder, orderNo))
        return "Order " + std::to_string(orderNo) + " is no longer in the orders table.";
    loadRunOrder(c, orderNo);
    c.frame.StartPrintJob("Due Diligence Letter - " + std::to_string(orderNo), "Portrait",
                          "Duplex");
    PrintJobScope job(c.frame);
    DueDiligenceLetter(c, missingDocument, date);
    job.end();
    return {};
}
