/*
 * Prints the two pending-lien-sale notices for disposal: the tow-type "E" notice over form "684b"
 * and the other over "684a", both through a pen built with 90. Each fills the order, vehicle and
 * charge lines across the sheet, then name and address blocks, choosing the company or the
 * customer by `isTower`. A signature follows, set after the signer's text, then the bundled cert
 * line. Party address blocks go to fixed places through `printPartyPlaces`, which moves entries
 * beyond the first page's places to following pages and reprints the order reference there.
 * `OldDisposalStatement` decides by mailing date which statements go with the notices.
 */
#include "documents/disposal_notices.h"

#include <iterator>
#include <vector>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/mailing_marks.h"
#include "documents/party_pages.h"
#include "platform/print/report_printer.h"

// An unset `Lien` gives empty date text, so the batch's mailed day is used instead.
std::string noticeMailDate(const DocumentContext& c) {
    const std::string lien = InVal(c.order.Lien);
    return lien.empty() ? InVal(mailedDay(c)) : lien;
}

std::string bundledCertLine(const DocumentContext& c) {
    return "Bundled with Cert# " + mailedCertNumber(c);
}

// Party and date go unused; every party gets the same notice.
void NotU300e(DocumentContext& c, int /*party*/, const std::string& /*date*/) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const std::string mailed = noticeMailDate(c);
    const std::string expiry = InVal(o.Exp);

    // Contrast and the signature font are set before the form is drawn, and the 9-point bold print
    // font after it.
    s.FormContrast = true;
    s.SetSignatureFont();
    c.frame.NewDrawForm("684b");
    s.SetPrintFont(9, true);
    pen.row(0.25, {{1.25, orderReference(o, " - ")}}, 0);
    // The lines across the parties' places end where those begin.
    constexpr double parties = 3.00;
    pen.row(2.40, {{9.55, o.PName}}, parties);
    pen.row(2.70, {{9.55, o.PAdd}}, parties);
    pen.row(3.05,
            {{9.55, trimmedText(o.PCity)},
             {7.70, o.PState},
             {6.55, o.PZip},
             {5.25, areaCode(o.PPhone)},
             {4.85, phoneNumberAt6(o.PPhone)}},
            parties);
    // Here an empty expiry text prints "N/A", whereas `expiryText` tests for the zero date.
    pen.row(
        3.40,
        {{9.55, o.Lic}, {8.70, o.State}, {7.60, expiry.empty() ? "N/A" : expiry}, {6.55, o.Vin}},
        parties);
    pen.row(3.75,
            {{9.55, o.Make},
             {8.70, std::to_string(o.Year) + " " + o.Model},
             {7.60, o.Body},
             {6.55, o.Engno}},
            parties);
    pen.row(4.05, {{9.55, InVal(o.DateIn)}, {7.60, mailed}, {5.25, InVal(o.Sale)}}, parties);
    pen.text(4.40, 8.55, mailed);
    // The amounts of one line, each set smaller where it would reach the next.
    const Field amounts[] = {{9.55, money10(storageToMailing(c))},
                             {8.75, money10(o.Rate)},
                             {7.55, money10(o.Towing)},
                             {5.25, money10(o.Other3)}};
    // Each amount's room is its x minus the next amount's x, and the last's is minus `parties`.
    // The storage figure gets 9.55 - 8.75 = 0.80, and `Other3` gets 5.25 - 3.00 = 2.25.
    for (size_t i = 0; i < std::size(amounts); ++i) {
        const double next = i + 1 < std::size(amounts) ? amounts[i + 1].x : parties;
        pen.figureWithin(4.70, amounts[i].x, amounts[i].text, amounts[i].x - next);
    }
    pen.row(5.08, {{9.55, o.CustName}}, parties);
    pen.row(5.41, {{9.55, o.CustAddress2}}, parties);
    pen.row(5.73,
            {{9.55, cityPart(o.CustMCity)},
             {7.70, statePart(o.CustMCity)},
             {6.55, o.CustMZip},
             {5.25, areaCode(o.CustPhone1)},
             {4.85, phoneNumberAt6(o.CustPhone1)}},
            parties);

    const AddressBlock company = companyBlock(c.company);
    // A tower company is its own addressee; otherwise the customer is, and the company prints
    // separately below with its `RegNo`.
    const AddressBlock b = c.isTower ? company : customerBlock(o);
    pen.row(6.05, {{9.55, b.name}, {5.25, areaCode(b.phone)}, {4.85, phoneNumberAt6(b.phone)}});
    pen.row(6.42, {{9.55, b.name}});
    printAddressAcross(pen, 6.75, {9.55, 6.55, 5.25, 3.90}, trimmedText(b.address2), b.mcity,
                       b.mzip);
    if (!c.isTower) {
        pen.row(7.05, {{9.55, company.name},
                       {6.55, c.company.RegNo},
                       {5.13, areaCode(company.phone)},
                       {4.85, phoneNumberAt6(company.phone)}});
        printAddressAcross(pen, 7.40, {9.55, 6.55, 5.30, 3.90}, trimmedText(company.address),
                           company.mcity, company.mzip);
    }
    const std::string name = trimmedText(b.name);
    pen.row(8.05, {{9.55, mailed}, {7.60, name + " by"}});
    // The contact's signature starts where the printed name and " By" end, measured from 8.05, and
    // is held within the space left down to the sheet margin.
    const double signAt = 8.05 - windowTextWidth(name + " By");
    pen.signatureWithin(7.70, signAt, trimmedText(c.company.Contact), signAt - kSheetMargin);

    s.SetPrintFont(7, true);
    pen.text(5.61, 3.00, bundledCertLine(c));
    // The entries in turn at fixed places, whatever their type; each runs up to the next place
    // on its lines or to the sheet's edge. The cert line runs along the last two places' lines,
    // so the form holds six; the others go on following pages at all eight.
    struct Place {
        // `x` is the line the entry prints on, `y` where its text starts and `end` where it must
        // stop; the room passed on is `y - end`.
        double x, y, end;
    };
    constexpr double edge = kSheetMargin;
    static constexpr Place places[] = {{2.45, 3.00, edge}, {3.35, 3.00, edge}, {4.65, 3.00, 1.50},
                                       {4.65, 1.50, edge}, {5.05, 3.00, 1.50}, {5.05, 1.50, edge},
                                       {5.45, 3.00, 1.50}, {5.45, 1.50, edge}};
    // `last` is the highest party whose first line is not blank. Entries run 1..last with blanks
    // in between kept, so with parties 1 and 4 filled, entries 1 to 4 take four places.
    int last = 0;
    for (int i = 1; i <= kMaxParties; ++i)
        if (!IsBlank(s.PartyLines[i].Line1)) last = i;
    std::vector<int> entries;
    for (int i = 1; i <= last; ++i) entries.push_back(i);
    // Six places on the first page and eight on each following one. The first callback prints the
    // order reference at the 9-point size, then restores 7 points for the entries.
    printPartyPlaces(
        c, entries, 6, std::size(places),
        [&] {
            s.SetPrintFont(9, true);
            pen.row(0.25, {{1.25, orderReference(o, " - ")}}, 0);
            s.SetPrintFont(7, true);
        },
        [&](int entry, size_t slot) {
            const Place& at = places[slot];
            printFourLines(pen, s.PartyLines[entry], at.x, at.y, at.y - at.end);
        });
}

void NotU300(DocumentContext& c, int /*party*/, const std::string& /*date*/) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const std::string mailed = noticeMailDate(c);
    // Trims the ten-character padding so each amount starts at its field's x.
    auto money = [](Currency v) { return trimmedText(money10(v)); };

    s.FormContrast = true;
    s.SetPrintFont(7, true);
    s.SetSignatureFont();
    c.frame.NewDrawForm("684a");
    pen.row(0.35, {{9.40, orderReference(o)}}, 0);
    // The lines across the owners' and the parties' places end where those begin.
    constexpr double parties = 3.00;
    pen.row(2.00, {{9.60, o.Lic}, {8.70, o.State}, {7.65, InVal(o.Exp)}, {6.50, o.Vin}}, parties);
    pen.row(2.35,
            {{9.60, o.Make},
             {8.70, std::to_string(o.Year) + " " + o.Model},
             {7.65, o.Body},
             {6.50, o.Engno}},
            parties);
    pen.row(2.65, {{9.60, InVal(o.DateIn)}, {7.65, mailed}, {5.15, InVal(o.Sale)}}, parties);
    pen.row(3.30,
            {{9.50, money(storageToMailing(c))},
             {8.60, money(o.Rate)},
             {7.55, money(o.Towing)},
             {5.10, money(o.Other3)}},
            parties);
    pen.text(5.65, 9.60, mailed);
    pen.text(5.65, 3.00, bundledCertLine(c));

    const AddressBlock co = companyBlock(c.company);
    std::string signer;
    double signerX;
    // A tower prints only the company's block and signs at 5.45; otherwise the customer's block
    // and the company's block with its `RegNo` both print, and the customer signs at 5.65.
    if (c.isTower) {
        pen.row(3.63, {{9.60, co.name}, {5.20, areaCode(co.phone)}, {4.85, phoneNumber(co.phone)}},
                parties);
        pen.row(3.90, {{9.60, co.name}}, parties);
        pen.row(4.21, {{9.60, co.address2}, {6.50, co.mcity}, {3.90, co.mzip}}, parties);
        pen.text(5.45, 9.60, mailed);
        signer = trimmedText(co.name) + " By";
        signerX = 5.45;
    } else {
        const AddressBlock cu = customerBlock(o);
        pen.row(3.65, {{9.65, cu.name}, {5.20, areaCode(cu.phone)}, {4.90, phoneNumber(cu.phone)}},
                parties);
        pen.row(4.00, {{9.65, cu.name}}, parties);
        printAddressAcross(pen, 4.35, {9.65, 6.55, 5.30, 3.95}, cu.address2, cu.mcity, cu.mzip,
                           parties);
        pen.row(4.65,
                {{9.65, co.name},
                 {6.55, c.company.RegNo},
                 {5.20, areaCode(co.phone)},
                 {4.90, phoneNumber(co.phone)}},
                parties);
        printAddressAcross(pen, 5.00, {9.65, 6.55, 5.30, 3.90}, co.address, co.city, co.zip,
                           parties);
        signer = trimmedText(cu.name) + " By";
        signerX = 5.65;
    }
    // The signer's text is cut to 7.55 - 3.00 = 4.55 so it ends before the parties' places.
    signer = cutToWidth(signer, s.PrintFont, 7.55 - parties);
    pen.text(signerX, 7.55, signer);
    // The contact runs up the sheet to where the cert line starts beside it.
    const double contactY = 7.45 - pen.width(signer);
    pen.signatureWithin(5.60, contactY, trimmedText(c.company.Contact), contactY - 3.00);

    // Registered and legal owner in their slots; interested parties fill three places of a
    // first column, then a second column up to the cert line; the others go on following pages.
    std::vector<int> interested;
    // Bounded by both `PartyCount` and `kMaxParties`. Types "R" and "L" each have one fixed place,
    // so a second party of the same type prints at the same place. Types other than "R", "L" and
    // "I" are not printed.
    for (int i = 1; i <= s.PartyCount && i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printFourLines(pen, p, 2.00, 3.00, 3.00 - kSheetMargin);
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 2.70, 3.00, 3.00 - kSheetMargin);
        } else if (p.PartyType == "I") {
            interested.push_back(i);
        }
    }
    // Three places in the first column and four in the second give seven on every page, and
    // following pages use the same layout.
    constexpr size_t kFirstColumn = 3, kPlaces = kFirstColumn + 4;
    auto placeInterested = [&](int entry, size_t slot) {
        const Lines& p = s.PartyLines[entry];
        const double k = static_cast<double>(slot < kFirstColumn ? slot : slot - kFirstColumn);
        if (slot < kFirstColumn)
            printFourLines(pen, p, 3.70 + 0.50 * k, 3.00, 3.00 - 1.65);
        else
            printFourLines(pen, p, 3.70 + 0.50 * k, 1.65, 1.65 - kSheetMargin);
    };
    printPartyPlaces(
        c, interested, kPlaces, kPlaces, [&] { pen.text(0.35, 9.40, orderReference(o)); },
        placeInterested);
}

// A zero date counts as not mailed and falls before the cutoff, so it takes the older statements
// too.
bool OldDisposalStatement(TDateTime lienDate) { return lienDate < dates::EncodeDate(2005, 4, 7); }
