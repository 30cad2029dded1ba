/*
 * Prints the classified-ad request letter for the current order: the sender block, the newspaper
 * found by the customer's newspaper phone, the ad text for one or two units, the billing terms and
 * the last day the ad may run. The sender is the order's customer for a tower and the company
 * otherwise, and the phone chosen there is repeated near the foot. All text goes through one
 * LetterPen in a 10 pt bold variant of the state's font, which is also stored back into the state.
 */
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/letter_pen.h"
#include "documents/letters.h"
#include "documents/run_records.h"
#include "xb_text.h"

namespace {

// Builds one unit sentence, and the HULL label switches the plate label to CF#; for 2015, MAKE,
// VIN 1ABC, CA, lic 7XYZ, time 10AM and " VIN: " it gives "on a 2015 MAKE VIN: 1ABC STATE: CA LIC:
// 7XYZ at 10AM".
std::string unitLine(const char* plateWord, int year, const std::string& make,
                     const std::string& vin, const std::string& state, const std::string& lic,
                     const std::string& saleTime) {
    return "on a " + std::to_string(year) + " " + make + plateWord + vin + " STATE: " + state +
           (std::string(plateWord) == " HULL: " ? " CF#: " : " LIC: ") + lic + " at " + saleTime;
}

}  // namespace

void AdRequest(DocumentContext& c) {
    const TOrder& o = c.order;
    TXbDataSet& papers = c.data.tbNewspapers;
    if (!papers.Active()) papers.Open();
    // An order without a customer row asks for no other customer's paper.
    loadOrderCustomer(c);
    const PrintFont f{c.state.PrintFont.name, 10, true};
    c.state.PrintFont = f;
    LetterPen pen(c.frame, f);
    auto at = [&](const std::string& text, double x, double y) { pen.text(text, x, y); };
    auto sentence = [&](const std::string& text, double x, double y) { pen.sentence(text, x, y); };

    const TCompany& co = c.company;
    const std::string name = c.isTower ? o.CustName : co.CName;
    const std::string phone = c.isTower ? o.CustPhone1 : co.Phone1;
    at("Order No: " + std::to_string(o.Order), 0.5, 0.5);
    pen.row(0.86, {{1.25, name}, {7.0, phone}});
    pen.row(0.98, {{1.25, c.isTower ? o.CustAddress : co.Address},
                   {7.0, "Date: " + InVal(dates::Today())}});
    pen.row(1.1, {{1.25, c.isTower ? o.CustCity : co.City}});

    const std::string newsPhone = xbTrimBoth(c.customer.Newsphone);
    // The newspaper block prints only when the trimmed phone is non-blank and a row of the
    // newspapers table has it; otherwise those lines stay empty.
    if (!newsPhone.empty() && papers.Locate("PHONE", Variant(newsPhone), 0)) {
        c.newspaper.LoadByRecNo(papers.RecNo());
        const TNewspaper& n = c.newspaper;
        pen.row(1.46, {{0.5, n.Newspaper}});
        pen.row(1.58, {{0.5, n.Address1}});
        pen.row(1.7, {{0.5, n.Address2}});
        pen.row(1.82, {{0.5, xbTrimBoth(n.City) + ", " + n.State + " " + n.Zip_Code}});
        pen.row(1.98, {{0.5, n.Fax + " " + n.Phone}});
    }
    at("ATTENTION Classified Advertising:", 0.5, 2.1);
    at("We wish to run an ad in your notices or announcements section.  The ad should read as "
       "follows:",
       0.5, 3.42);

    const std::string saleLine = "On " + InVal(o.Sale) + " at " + xbTrimBoth(o.CustAddress2) + " " +
                                 o.CustMCity + " a Lien Sale will be held";
    const std::string saleTime = c.customer.SaleTime;
    TDateTime lastAd;
    // A second character of B in Hold marks a boat: its sale and unit lines start higher to leave
    // room for a second unit when TowType begins with T, and the ad deadline is ten days before
    // the sale instead of five, so a sale on the 20th gives the 10th for a boat and the 15th
    // otherwise.
    if (characters(o.Hold, 2, 2) == "B") {
        sentence(saleLine, 1.5, 4.0);
        sentence(unitLine(" HULL: ", o.Year, o.Make, o.Vin, o.State, o.Lic, saleTime), 1.5, 4.12);
        if (Left(o.TowType, 1) == "T") {
            at("AND", 3.95, 4.34);
            sentence(saleLine, 1.5, 4.5);
            sentence(unitLine(" VIN: ", o.Year2, o.Make2, o.Vin2, o.State2, o.Lic2, saleTime), 1.5,
                     4.62);
        }
        lastAd = o.Sale - 10;
    } else {
        sentence(saleLine, 1.5, 4.28);
        sentence(unitLine(" VIN: ", o.Year, o.Make, o.Vin, o.State, o.Lic, saleTime), 1.5, 4.4);
        lastAd = o.Sale - 5;
    }
    sentence("Please bill " + c.newspaper.Terms +
                 " and provide us with a tear sheet.  The ad must run no later than " +
                 InVal(lastAd) + ".",
             0.5, 5.02);
    at("Please run the ad for ONE DAY ONLY.", 0.5, 5.14);
    at("If you are unable to comply or you need further information call us @ ", 0.5, 5.57);
    pen.row(5.57, {{5.12, phone}});
    at("Sincerely", 0.5, 7.0);
    pen.row(7.12, {{0.5, name}});
    papers.SetIndexName("News1");
}
