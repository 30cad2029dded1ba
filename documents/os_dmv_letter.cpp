/*
 * Prints a letter to the titling office of an out-of-state vehicle's state, to go out with the
 * lien notice. The office is found in tbDMV by the order's trimmed state. The letter prints a
 * return block (the company's when c.isTower, else the customer's), the office address, the
 * vehicle line and fixed body text. All text goes through one LetterPen at Arial 9 bold.
 */
#include "data/company.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/letter_pen.h"
#include "documents/letters.h"
#include "documents/mailing_marks.h"
#include "xb_text.h"

void OSDMVLetter(DocumentContext& c, bool /*packetLayout*/) {
    const TOrder& o = c.order;
    const PrintFont f{"Arial", 9, true};
    c.state.FormContrast = false;
    const std::string state = xbTrimBoth(o.State);
    TXbDataSet& offices = c.data.tbDMV;
    // Nothing prints for a CA order or a state without an office row. A successful Locate leaves
    // tbDMV on the office row, which every later office() call reads; this is the same state test
    // CollectNames uses when adding the office as a party.
    if (state == "CA" || !offices.Locate("STATE", Variant(state), 0)) return;
    auto office = [&](const char* column) { return offices.FieldByName(column).AsString(); };

    const TCompany& co = c.company;
    // c.isTower picks the sender for the name, address, city, zip and phone as one set, so the
    // fields never mix the two sources.
    const std::string name = c.isTower ? co.CName : o.CustName;
    const std::string address = c.isTower ? co.Address : o.CustAddress;
    const std::string city = c.isTower ? co.City : o.CustCity;
    const std::string zip = c.isTower ? co.Zip : o.CustZip;
    const std::string phone = c.isTower ? co.Phone1 : o.CustPhone1;

    LetterPen pen(c.frame, f);
    auto at = [&](const std::string& text, double x, double y) { pen.text(text, x, y); };
    at("Order No: " + std::to_string(o.Order), 0.5, 0.5);
    // It goes out with the notice: dated the day they were mailed.
    at("Date: " + InVal(paperDay(c)), 6.6, 0.5);
    pen.row(0.74, {{0.5, name}, {6.5, phone}});
    pen.row(0.86, {{0.5, address}});
    pen.row(0.98, {{0.5, xbTrimBoth(city) + " " + zip}});
    pen.row(2.08, {{1.5, office("TITLE")}});
    pen.row(2.2, {{1.5, office("ADDRESS1")}});
    pen.row(2.32, {{1.5, office("ADDRESS2")}});
    // The office's CITY, STATE and ZIP are joined with single spaces, untrimmed.
    pen.row(2.44, {{1.5, office("CITY") + " " + office("STATE") + " " + office("ZIP")}});
    at("ATTENTION Foreign State Vehicle Titling Authority:", 1.5, 3.06);
    // Each body line has a fixed height. Lines within a paragraph are 0.12 in apart, with wider
    // gaps between paragraphs; the closing name is the sender chosen above.
    const std::pair<std::string, double> body[] = {
        {"We are sending your agency written notification of a pending lien sale on the vehicle "
         "discriped below:",
         3.3},
        {"YEAR: " + std::to_string(o.Year) + " MAKE: " + o.Make + " VIN:  " + o.Vin +
             " LIC: " + o.Lic + " " + o.State,
         3.54},
        {"Per Federal Law the owner of this vehicle has a right to a hearing before the sale can "
         "continue.",
         3.76},
        {"We are providing your agency with this notice as a courtesy to any possible owners or "
         "other interested",
         3.88},
        {"parties in your state.  If you do not wish to notify owners of record in your state you "
         "may discard",
         4.0},
        {"this letter and the accompanying notice.  We do strongly feel that your agency should "
         "forward the",
         4.12},
        {"enclosed notice to each owner of record.", 4.24},
        {xbTrimBoth(name) +
             " is NOT ordering and DOES NOT wish to order a MVR for any purpose.  Please DO NOT "
             "return this",
         4.48},
        {"letter or the notice attached to it.", 4.6},
        {"Our company has notified the parties listed on the enclosed notice, if any.  Should "
         "your records reflect the parties on the",
         4.84},
        {"accompaning notice, no further action is required.  If your records reflect additional "
         "or other parties you should provide",
         4.96},
        {"each party with a copy of the enclosed notice.  Failure to do so could result in a "
         "legal liablity on your part.",
         5.08},
        {"Sincerely", 6.08},
        {name, 6.58},
    };
    // Each line is printed on its own at x 0.5. No text is wrapped here, so the line breaks are
    // the ones written in the table.
    for (const auto& [text, y] : body) pen.sentence(text, 0.5, y);
}
