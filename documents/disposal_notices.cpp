#include "documents/disposal_notices.h"

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "platform/print/report_printer.h"

std::string noticeMailDate(const DocumentContext& c) {
    const std::string lien = InVal(c.order.Lien);
    return lien.empty() ? InVal(c.printMailDate) : lien;
}

std::string bundledCertLine(const DocumentContext& c) {
    return "Bundled with Cert# " + c.printCertNumber;
}

void NotU300e(DocumentContext& c, int /*party*/, const std::string& /*date*/) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const std::string mailed = noticeMailDate(c);
    const std::string expiry = InVal(o.Exp);

    s.FormContrast = true;
    s.SetSignatureFont();
    c.frame.NewDrawForm("684b");
    s.SetPrintFont(9, true);
    pen.text(0.25, 1.25, orderReference(o, " - "));
    pen.text(2.40, 9.55, o.PName);
    pen.text(2.70, 9.55, o.PAdd);
    pen.textWithin(3.05, 9.55, trimmedText(o.PCity), 9.55 - 7.70);
    pen.text(3.05, 7.70, o.PState);
    pen.text(3.05, 6.55, o.PZip);
    pen.text(3.05, 5.25, areaCode(o.PPhone));
    pen.text(3.05, 4.85, phoneNumberAt6(o.PPhone));
    pen.text(3.40, 9.55, o.Lic);
    pen.text(3.40, 8.70, o.State);
    pen.text(3.40, 7.60, expiry.empty() ? "N/A" : expiry);
    pen.text(3.40, 6.55, o.Vin);
    pen.text(3.75, 9.55, o.Make);
    pen.textWithin(3.75, 8.70, std::to_string(o.Year) + " " + o.Model, 8.70 - 7.60);
    pen.text(3.75, 7.60, o.Body);
    pen.text(3.75, 6.55, o.Engno);
    pen.text(4.05, 9.55, InVal(o.DateIn));
    pen.text(4.05, 7.60, mailed);
    pen.text(4.05, 5.25, InVal(o.Sale));
    pen.text(4.40, 8.55, mailed);
    pen.text(4.70, 9.55, money10(storageToMailing(c)));
    pen.text(4.70, 8.75, money10(o.Rate));
    pen.text(4.70, 7.55, money10(o.Towing));
    pen.text(4.70, 5.25, money10(o.Other3));
    pen.text(5.08, 9.55, o.CustName);
    pen.text(5.41, 9.55, o.CustAddress2);
    pen.textWithin(5.73, 9.55, cityPart(o.CustMCity), 9.55 - 7.70);
    pen.text(5.73, 7.70, statePart(o.CustMCity));
    pen.text(5.73, 6.55, o.CustMZip);
    pen.text(5.73, 5.25, areaCode(o.CustPhone1));
    pen.text(5.73, 4.85, phoneNumberAt6(o.CustPhone1));

    const AddressBlock company = companyBlock(c.company);
    const AddressBlock b = c.isTower ? company : customerBlock(o);
    pen.text(6.05, 9.55, b.name);
    pen.text(6.05, 5.25, areaCode(b.phone));
    pen.text(6.05, 4.85, phoneNumberAt6(b.phone));
    pen.text(6.42, 9.55, b.name);
    pen.textWithin(6.75, 9.55, trimmedText(b.address2), 9.55 - 6.55);
    pen.textWithin(6.75, 6.55, cityPart(b.mcity), 6.55 - 5.25);
    pen.text(6.75, 5.25, statePart(b.mcity));
    pen.text(6.75, 3.90, b.mzip);
    if (!c.isTower) {
        pen.textWithin(7.05, 9.55, company.name, 9.55 - 6.55);
        pen.text(7.05, 6.55, c.company.RegNo);
        pen.text(7.05, 5.13, areaCode(company.phone));
        pen.text(7.05, 4.85, phoneNumberAt6(company.phone));
        pen.textWithin(7.40, 9.55, trimmedText(company.address), 9.55 - 6.55);
        pen.textWithin(7.40, 6.55, cityPart(company.mcity), 6.55 - 5.30);
        pen.text(7.40, 5.30, statePart(company.mcity));
        pen.text(7.40, 3.90, company.mzip);
    }
    const std::string name = trimmedText(b.name);
    pen.text(8.05, 7.60, name + " by");
    pen.signature(7.70, 8.05 - windowTextWidth(name + " By"), trimmedText(c.company.Contact));
    pen.text(8.05, 9.55, mailed);

    s.SetPrintFont(7, true);
    pen.text(5.61, 3.00, bundledCertLine(c));
    // Entries 1 to 8 at fixed places, whatever their type; each runs up to the next place on
    // its lines or to the sheet's edge.
    struct Place {
        double x, y, end;
    };
    constexpr double edge = kSheetMargin;
    static constexpr Place places[] = {{2.45, 3.00, edge}, {3.35, 3.00, edge}, {4.65, 3.00, 1.50},
                                       {4.65, 1.50, edge}, {5.05, 3.00, 1.50}, {5.05, 1.50, edge},
                                       {5.45, 3.00, 1.50}, {5.45, 1.50, edge}};
    for (int i = 1; i <= 8; ++i) {
        const Place& at = places[i - 1];
        printFourLines(pen, s.PartyLines[i], at.x, at.y, at.y - at.end);
    }
}

void NotU300(DocumentContext& c, int /*party*/, const std::string& /*date*/) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const std::string mailed = noticeMailDate(c);
    auto money = [](Currency v) { return trimmedText(money10(v)); };

    s.FormContrast = true;
    s.SetPrintFont(7, true);
    s.SetSignatureFont();
    c.frame.NewDrawForm("684a");
    pen.text(0.35, 9.40, orderReference(o));
    pen.text(2.00, 9.60, o.Lic);
    pen.text(2.00, 8.70, o.State);
    pen.text(2.00, 7.65, InVal(o.Exp));
    pen.text(2.00, 6.50, o.Vin);
    pen.text(2.35, 9.60, o.Make);
    pen.text(2.35, 8.70, std::to_string(o.Year) + " " + o.Model);
    pen.text(2.35, 7.65, o.Body);
    pen.text(2.35, 6.50, o.Engno);
    pen.text(2.65, 9.60, InVal(o.DateIn));
    pen.text(2.65, 7.65, mailed);
    pen.text(2.65, 5.15, InVal(o.Sale));
    pen.text(3.30, 9.50, money(storageToMailing(c)));
    pen.text(3.30, 8.60, money(o.Rate));
    pen.text(3.30, 7.55, money(o.Towing));
    pen.text(3.30, 5.10, money(o.Other3));
    pen.text(5.65, 9.60, mailed);
    pen.text(5.65, 3.00, bundledCertLine(c));

    const AddressBlock co = companyBlock(c.company);
    std::string signer;
    double signerX;
    if (c.isTower) {
        pen.text(3.63, 9.60, co.name);
        pen.text(3.63, 5.20, areaCode(co.phone));
        pen.text(3.63, 4.85, phoneNumber(co.phone));
        pen.text(3.90, 9.60, co.name);
        pen.text(4.21, 9.60, co.address2);
        pen.text(4.21, 6.50, co.mcity);
        pen.text(4.21, 3.90, co.mzip);
        pen.text(5.45, 9.60, mailed);
        signer = trimmedText(co.name) + " By";
        signerX = 5.45;
    } else {
        const AddressBlock cu = customerBlock(o);
        pen.text(3.65, 9.65, cu.name);
        pen.text(3.65, 5.20, areaCode(cu.phone));
        pen.text(3.65, 4.90, phoneNumber(cu.phone));
        pen.text(4.00, 9.65, cu.name);
        printAddressAcross(pen, 4.35, {9.65, 6.55, 5.30, 3.95}, cu.address2, cu.mcity, cu.mzip);
        pen.textWithin(4.65, 9.65, co.name, 9.65 - 6.55);
        pen.text(4.65, 6.55, c.company.RegNo);
        pen.text(4.65, 5.20, areaCode(co.phone));
        pen.text(4.65, 4.90, phoneNumber(co.phone));
        printAddressAcross(pen, 5.00, {9.65, 6.55, 5.30, 3.90}, co.address, co.city, co.zip);
        signer = trimmedText(cu.name) + " By";
        signerX = 5.65;
    }
    pen.text(signerX, 7.55, signer);
    // The contact runs up the sheet to where the cert line starts beside it.
    const double contactY = 7.45 - pen.width(signer);
    pen.signatureWithin(5.60, contactY, trimmedText(c.company.Contact), contactY - 3.00);

    // Registered and legal owner in their slots; interested parties fill three places of a
    // first column, then a second column that goes on as far as they need.
    int interested = 0;
    for (int i = 1; i <= s.PartyCount && i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printFourLines(pen, p, 2.00, 3.00, 3.00 - kSheetMargin);
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 2.70, 3.00, 3.00 - kSheetMargin);
        } else if (p.PartyType == "I") {
            const int k = interested++;
            if (k < 3)
                printFourLines(pen, p, 3.70 + 0.50 * k, 3.00, 3.00 - 1.65);
            else
                printFourLines(pen, p, 3.70 + 0.50 * (k - 3), 1.65, 1.65 - kSheetMargin);
        }
    }
}

bool OldDisposalStatement(TDateTime lienDate) { return lienDate < dates::EncodeDate(2005, 4, 7); }
