#include <algorithm>
#include <cctype>
#include <vector>

#include "data/company.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/disposal_notices.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/mailing_marks.h"
#include "documents/notice_frame.h"
#include "documents/notices.h"
#include "documents/party_pages.h"
#include "xb_dataset.h"

namespace {

constexpr const char* kVinNotOnFile = "VIN RECORD NOT ON FILE";

// The order's DMV answer (KSR.DBF row of its request number) says the VIN has no record. The
// look-up leaves tbKSRs on tag KCTRL.
bool vinRecordNotOnFile(DocumentContext& c) {
    const std::string control = trimmedText(c.order.ReqNo);
    // Without a request number no answer can be the order's.
    if (control.empty()) return false;
    TXbDataSet& ksrs = c.data.tbKSRs;
    ksrs.SetIndexName("Kctrl");
    if (!ksrs.Locate("CONTROL", Variant(control), 0)) return false;
    std::string text = ksrs.FieldByName("DATA").AsString();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return text.find(kVinNotOnFile) != std::string::npos;
}

// The line of a DAYS value whose option the court or the owner has already settled.
const char* unavailableOption(int days) {
    switch (days) {
        case 2:
            return "Option Not Available: Court Judgement on File ";
        case 3:
            return "Option Not Available: Release of Interest on File ";
        case 4:
            return "Option Not Available: Authorization to Continue due to Unsucessful Service on "
                   "File ";
        default:
            return nullptr;
    }
}

// The contact's signature on the line x 4.45 from y up the page; the signature's letters reach
// the next line, so it ends where the bundle's certified number begins (y 1.45).
void signBelowBundle(FormPen& pen, double y, const std::string& contact) {
    pen.signatureWithin(4.45, y, contact, y - 1.45);
}

}  // namespace

void NotVShort(DocumentContext& c, int /*party*/, const std::string& date) {
    // The address lines that cross the legal owner's place end where it begins.
    constexpr double kOwnersStart = 3.40;
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const std::string agency = trimmedText(o.Agency);

    startTurnedNotice(c, "668");

    pen.row(0.40, {{9.85, orderReference(o)}});
    pen.row(1.87, {{9.65, o.Lic}, {8.65, o.State}, {7.65, expiryText(o.Exp)}, {6.65, o.Vin}});
    pen.row(2.19, {{9.65, o.Make},
                   {8.65, Right(std::to_string(o.Year), 2)},
                   {8.35, o.Model},
                   {7.50, o.Body},
                   {6.65, o.Engno}});
    std::vector<Field> dates = {{9.65, InVal(o.DateIn)}};
    if (agency == "ABN")
        dates.push_back({8.35, "Abandoned"});
    else if (agency != "BNK")
        dates.push_back({8.35, InVal(o.Billed)});
    dates.push_back({6.65, InVal(o.FDT)});
    pen.row(2.56, dates);
    pen.text(2.55, agency == "PD" ? 5.15 : 4.60, "X");
    printCharges(c, pen, 3.05, {9.65, 8.70, 8.00, 7.15, 5.15});
    // The stored-vehicle charge goes on the charges line between labor and the lien fee.
    if (o.Other2 > Currency())
        pen.figureWithin(3.05, 6.45, moneyTrimmed(o.Other2) + " [VC 10652.5(b)]", 6.45 - 5.15);
    const std::string lien = InVal(o.Lien);
    pen.row(3.55,
            {{9.65, lien.empty() ? date : lien}, {7.70, InVal(o.Sale)}, {5.20, o.CustSaleTime}});
    pen.text(4.48, 9.65, date);
    pen.text(4.50, 1.45, "Bundled with Cert# ");
    pen.text(4.60, 1.45, mailedCertNumber(c));

    const AddressBlock co = companyBlock(c.company);
    const std::string contact = c.company.Contact;
    if (c.isTower) {
        pen.row(3.70,
                {{9.65, trimmedText(co.address2) + ", " + trimmedText(co.mcity) + " " + co.mzip}},
                kOwnersStart);
        const std::string signer = trimmedText(co.name) + " By";
        pen.text(4.45, 8.55, co.name + " By");
        signBelowBundle(pen, 8.45 - pen.width(signer), contact);
        pen.row(4.75, {{9.65, co.name}, {6.75, co.phone}, {4.05, c.company.RegNo}});
        pen.row(5.10, {{9.65, co.address}, {6.75, trimmedText(co.city) + " " + co.zip}});
    } else {
        const AddressBlock cu = customerBlock(o);
        const AddressPlaces places{9.65, 6.40, 5.20, 4.45};
        printAddressAcross(pen, 3.90, places, trimmedText(cu.address2), cu.mcity, cu.mzip,
                           kOwnersStart);
        const std::string signer = trimmedText(cu.name) + " By";
        pen.text(4.45, 8.55, signer);
        signBelowBundle(pen, 8.45 - pen.width(signer), contact);
        pen.row(4.75, {{9.65, cu.name},
                       {6.25, areaCode(cu.phone)},
                       {5.95, phoneNumber(cu.phone)},
                       {5.05, o.CustBar}});
        printAddressAcross(pen, 5.10, places, cu.address, cu.city, cu.zip);
        pen.row(5.45, {{9.65, co.name},
                       {6.25, areaCode(co.phone)},
                       {5.95, phoneNumber(co.phone)},
                       {5.05, c.company.RegNo}});
        printAddressAcross(pen, 5.80, places, co.address, co.city, co.zip);
    }

    // Owners of one type print over each other in their one place.
    bool registered = false;
    // The agent's address runs along the second line of a party's upper place; without the
    // agent's block the place is free.
    const PartyCursor firstPlace{5.70, 3.40, c.isTower ? 8.80 : 3.40};
    std::vector<int> interested;
    for (int i = 1; i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            registered = true;
            printFourLines(pen, p, 2.60, 3.40);
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 3.60, 3.40);
        } else if (p.PartyType == "I") {
            interested.push_back(i);
        }
    }
    if (!registered && vinRecordNotOnFile(c)) pen.text(2.70, 3.40, kVinNotOnFile);

    if (const char* option = unavailableOption(o.Days)) {
        pen.text(6.54, 9.65, option);
        const std::string crossed(84, 'X');
        for (double x : {6.85, 7.16, 7.77}) pen.text(x, 9.65, crossed);
    }
    s.FormContrast = false;

    const size_t perPage = placesOnSheet(firstPlace);
    printPartyPlaces(
        c, interested, perPage, perPage, [&] { pen.text(0.40, 9.85, orderReference(o)); },
        [&](int entry, size_t slot) {
            const PartyCursor at = partyPlace(firstPlace, slot);
            printFourLines(pen, s.PartyLines[entry], at.x, at.y);
        });
}

void NotBShort(DocumentContext& c, int /*party*/, const std::string& date) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const std::string agency = trimmedText(o.Agency);

    startTurnedNotice(c, "156b");

    pen.row(0.50, {{10.00, orderReference(o)}}, 0);
    const VesselPlaces unitPlaces{9.60, 8.85, 8.00, 7.45, 7.05, 6.55, 6.00};
    printVesselUnit(pen, 2.06, unitPlaces, o, VesselUnit::Vessel, " - ");
    printVesselUnit(pen, 2.36, unitPlaces, o, VesselUnit::Trailer, " - ");
    pen.text(2.70, 9.60, InVal(o.Billed));
    pen.text(2.68, agency == "PPI" || agency == "MCH" ? 6.26 : 6.95, "X");
    printCharges(c, pen, 3.21, {9.60, 8.65, 7.90, 7.00, 5.10});
    pen.row(3.70, {{9.60, date}, {7.80, InVal(o.Sale)}, {5.90, o.CustSaleTime + "M"}});

    // The customer's and the agent's addresses run along the upper places' lines, so interested
    // parties take the lower places only, one column each; those lines end where the places
    // begin.
    const PartyCursor firstPlace{5.20, 3.60, 3.60};
    const double partiesStart = firstPlace.y0;
    const AddressBlock cu = customerBlock(o);
    const AddressPlaces places{9.60, 6.40, 5.22, 4.45};
    printAddressAcross(pen, 4.05, places, trimmedText(cu.address2), cu.mcity, cu.mzip);
    pen.row(4.69, {{9.60, InVal(mailedDay(c))}, {8.35, trimmedText(cu.name) + " by"}});
    pen.row(5.05, {{9.60, cu.name}, {5.15, areaCode(cu.phone)}, {4.80, phoneNumberAt6(cu.phone)}},
            partiesStart);
    printAddressAcross(pen, 5.37, places, trimmedText(cu.address), cu.city, cu.zip, partiesStart);
    pen.text(4.88, 2.30, bundledCertLine(c));

    if (!c.company.Pause) {
        const AddressBlock co = companyBlock(c.company);
        pen.row(5.70,
                {{9.40, co.name},
                 {6.90, areaCode(co.phone)},
                 {6.45, phoneNumberAt6(co.phone)},
                 {5.00, c.company.RegNo}},
                partiesStart);
        pen.row(6.00, {{9.40, addressLine(co.address, co.city, co.zip)}}, partiesStart);
    }

    // A party's fourth line only when it has one; each runs up to the sheet's top margin.
    auto printParty = [&pen](const Lines& p, double x, double y) {
        const double room = y - kSheetMargin;
        pen.textWithin(x, y, p.Line1, room);
        pen.textWithin(x + 0.10, y, p.Line2, room);
        pen.textWithin(x + 0.20, y, p.Line3, room);
        if (!IsBlank(p.Line4)) pen.textWithin(x + 0.30, y, p.Line4, room);
    };
    std::vector<int> interested;
    for (int i = 1; i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printParty(p, 2.30, 3.60);
        } else if (p.PartyType == "L") {
            printParty(p, 3.30, 3.60);
        } else if (p.PartyType == "I") {
            interested.push_back(i);
        }
    }
    const size_t perPage = placesOnSheet(firstPlace);
    auto placeInterested = [&](int entry, size_t slot) {
        const PartyCursor at = partyPlace(firstPlace, slot);
        printParty(s.PartyLines[entry], at.x, at.y);
    };
    printPartyPlaces(
        c, interested, perPage, perPage,
        [&] {
            pen.row(0.50, {{10.00, orderReference(o)}}, 0);
        },
        placeInterested);
}
