/*
 * Prints the soldiers-and-sailors letter for the current order. It goes to the party in the party
 * grid's current row and names the customer and the vehicle. When the trimmed HOLD starts with
 * "M", a second copy addressed to the Base Commander follows on a new page. The customer's name
 * and phone appear only when the loaded customer matches the order's code; otherwise those
 * sentences get empty text. The address block and greeting print only when the grid row belongs to
 * this order.
 */
#include <cstdio>
#include <optional>

#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/letter_pen.h"
#include "documents/letters.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// The pattern must hold exactly one %s. snprintf cuts text longer than the 512-byte buffer and
// always ends it with a terminator.
std::string format(const char* pattern, const std::string& a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, pattern, a.c_str());
    return buf;
}

}  // namespace

void PrintSoliderLetter(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& company = c.company;
    // The party grid's own dataset: the party runs walk tbRLI and leave it anywhere.
    TXbDataSet& party = c.data.tbSingleRLIs;
    auto col = [](TXbDataSet& ds, const char* name) { return rec::text(ds, name); };
    auto tr = [](TXbDataSet& ds, const char* name) { return rec::trimmed(ds, name); };

    // The order's own customer, as the dispatcher loaded it.
    const bool haveCustomer = c.customer.RecNo > 0 &&
                              trimmedText(c.customer.CusCode) == trimmedText(o.Customer) &&
                              !trimmedText(o.Customer).empty();
    // RecNo above 0 and equal trimmed codes show the loaded customer is this order's; an empty
    // order code never matches.
    const std::string customerName = haveCustomer ? c.customer.CName : std::string();
    const std::string customerPhone = haveCustomer ? c.customer.Phone1 : std::string();
    char vehicle[512];
    // A zero year prints as an empty field, leaving a leading space; the VIN goes in untrimmed.
    std::snprintf(vehicle, sizeof vehicle, "%s %s %s LIC: %s VIN: %s",
                  o.Year ? std::to_string(o.Year).c_str() : "", trimmedText(o.Make).c_str(),
                  trimmedText(o.Model).c_str(), trimmedText(o.Lic).c_str(), o.Vin.c_str());
    // A grid row left over from another order (the customer reprints) addresses nobody.
    const bool addressee = party.Active() && !party.IsEmpty() && !(party.Bof() && party.Eof()) &&
                           party.FieldByName("RECNO").AsInteger() > 0 &&
                           party.FieldByName("ORDER").AsInteger() == o.Order;
    // Every line of both copies uses this one Arial 9 font.
    const PrintFont f{"Arial", 9};
    // Emplaced afresh at the start of each copy, after NewPage for the second, so each copy is
    // written with a new pen.
    std::optional<LetterPen> pen;
    auto at = [&](const std::string& text, double y, double x = 1.0) { pen->text(text, x, y); };
    auto sentence = [&](const std::string& text, double y) { pen->sentence(text, 1.0, y); };

    // Two passes: the party's letter first, then the commander's copy, which the break skips
    // unless the trimmed HOLD starts with "M".
    for (bool commander : {false, true}) {
        if (commander) {
            if (Left(trimmedText(o.Hold), 1) != "M") break;
            // The commander's copy starts on a new page so it does not print over the first.
            c.frame.Printer().NewPage();
        }
        pen.emplace(c.frame, f);
        at(company.CName, 0.75);
        at(company.Address2, 0.87);
        at(company.MCity + " " + company.MZip, 1.02);
        // The order's date mailed (Lien), through InVal.
        at(InVal(o.Lien), 1.26);
        if (addressee) {
            // In the commander's copy only the name changes. The address still comes from the
            // party's grid row, and the party's own greeting uses the untrimmed NAME.
            const std::string name = commander ? "Base Commander" : tr(party, "NAME");
            at(name, 1.54);
            at(col(party, "ADDRESS"), 1.66);
            at(tr(party, "CITY") + ", " + tr(party, "STATE") + " " + tr(party, "ZIP"), 1.78);
            at(format("Dear %s", commander ? name : col(party, "NAME")), 2.02);
        }
        sentence(
            format("Recently our customer %s towed a vehicle either owned by you or where you are "
                   "listed",
                   customerName),
            2.26);
        sentence(format("as an interested party.  The vehicle in question is a %s.", vehicle),
                 2.38);
        at("Our customer wishes to return your vehicle; however, you must pay all of the towing "
           "and storage charges.",
           2.6);
        // Instr1 goes in as the towing reason exactly as stored, untrimmed.
        sentence(format("The reason for towing this vehicle was %s.", o.Instr1), 2.98);
        sentence(
            format(
                "If you have any questions regarding this vehicle please feel free to contact %s",
                customerName),
            3.22);
        sentence(format("at %s and someone will be very pleased to assist you.", customerPhone),
                 3.34);
        at("A copy of this letter is being forward to your commanding officer and, if applicable, "
           "to the Legal Owner.  It is",
           3.56);
        at("our customer's intention to resolve this matter quickly as to prevent the further "
           "increase in liability to you.",
           3.68);
        at("Please contact the above mentioned party as soon as possible to make arrangements.",
           3.92);
        at("Thank You", 4.16);
        at(company.CName, 4.4);
        // The box and its notice are drawn on every copy at fixed places near the foot of the
        // sheet.
        c.frame.DrawBox(6, 0.5, 8.0, 8.0, 8.24);
        // The box at the foot of the sheet stays where it is.
        c.frame.PrintTextAt(0,
                            "IF YOU ARE THE LEGAL OWNER OF THIS VEHICLE PLEAE READ THE INFORMATION "
                            "ABOVE AND ACT ACCORDINGLY.",
                            0.75, 8.18, f);
    }
}
