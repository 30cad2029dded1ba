#include <algorithm>

#include "data/company.h"
#include "data/customer.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/mailing_marks.h"

void drawCertificationForm(DocumentContext& c, const char* form, double size) {
    c.state.FormContrast = false;
    c.state.SetPrintFont(size, true);
    c.frame.NewDrawForm(form);
}

void printTwoDigitDate(FormPen& pen, TDateTime date, const double (&x)[3], double y) {
    if (date < 1) return;
    const TwoDigitDate parts = twoDigitParts(date);
    pen.text(x[0], y, parts.month);
    pen.text(x[1], y, parts.day);
    pen.text(x[2], y, parts.year);
}

namespace {

// The columns of the vehicle's two rows: plate, state, expiry and VIN on the line 2.12; make,
// year, model, body and engine number on 2.45, the make under the plate and the year under the
// state.
struct VehicleColumns {
    double plate, state, expiry, model, body, vin;
};

void printVehicleRows(FormPen& pen, const TOrder& o, const VehicleColumns& x) {
    pen.row(2.12, {{x.plate, o.Lic}, {x.state, o.State}, {x.expiry, InVal(o.Exp)}, {x.vin, o.Vin}});
    pen.textWithin(x.plate, 2.45, o.Make, x.state - x.plate);
    pen.text(x.state, 2.45, std::to_string(o.Year));
    pen.textWithin(x.model, 2.45, o.Model, x.body - x.model);
    pen.textWithin(x.body, 2.45, o.Body, x.vin - x.body);
    pen.row(2.45, {{x.vin, o.Engno}});
}

// A lien-fee breakdown line: the amount with two decimals, then what it is for.
std::string feeLine(Currency amount, const char* what) { return amount.toString(2) + " " + what; }

// A lienholder or agent block of the short form: name and phone on the line y1, address,
// city, state and ZIP on y2; the agent's registration number beside its name.
void shortFormBlock(FormPen& pen, const AddressBlock& b, double y1, double y2,
                    const std::string& regNo = "") {
    std::vector<Field> first = {{1.51, b.name}};
    if (!regNo.empty()) first.push_back({5.27, regNo});
    first.push_back({6.9, areaCode(b.phone)});
    first.push_back({7.2, phoneNumber(b.phone)});
    pen.row(y1, first);
    pen.row(y2, {{1.51, trimmedText(b.address)},
                 {5.1, cityPart(b.city)},
                 {6.8, statePart(b.city)},
                 {7.35, trimmedText(b.zip)}});
}

// A block of the long form: name and phone on the line y1, the address and the city line on y2;
// the agent's registration number beside its name.
void longFormBlock(FormPen& pen, const std::string& name, const std::string& phone, double y1,
                   const std::string& address, const std::string& cityLine, double y2,
                   const std::string& regNo = "") {
    std::vector<Field> first = {{1.6, name}};
    if (!regNo.empty()) first.push_back({5.15, regNo});
    first.push_back({6.9, areaCode(phone)});
    first.push_back({7.3, phoneNumber(phone)});
    pen.row(y1, first);
    pen.row(y2, {{1.6, address}, {5.15, cityLine}});
}

}  // namespace

bool CertVShort(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    drawCertificationForm(c, "168a", 7);
    FormPen pen(c);
    pen.row(1.0, {{6.75, orderReference(o)}});
    pen.text(5.0, 4.97, "Bundled Under Cert # " + mailedCertNumber(c));

    printVehicleRows(pen, o, {1.61, 3.15, 4.06, 3.9, 4.65, 5.4});
    pen.text(1.61, 2.79, InVal(o.DateIn));
    pen.text(3.31, 2.79, InVal(o.Billed));
    pen.text(5.16, 2.79, InVal(o.FDT));
    if (o.Agency == "PD") pen.text(6.81, 2.79, InVal(o.DateIn));
    pen.text(1.91, 5.62, InVal(o.Sale));

    const Currency storage = storageToSale(c);
    pen.text(4.3, 6.68, money10(o.Towing));
    pen.text(4.3, 6.83, money10(storage));
    pen.text(4.3, 6.99, money10(o.Labor));
    const std::string fees = money10(o.Other3 + o.Other2);
    pen.text(4.3, 7.15, fees);
    if (o.Other2 > Currency()) {
        // The fee lines follow the sum on its line, after it where it reaches past their place.
        const double feeX = std::max(4.85, 4.3 + pen.width(fees + " "));
        pen.text(feeX, 7.13, feeLine(o.Other3, "Lien Fee"));
        pen.text(feeX, 7.25, feeLine(o.Other2, "Pursuant to VC 10652.5(b)"));
    }
    pen.text(5.5, 7.48, money10(o.Towing + o.Labor + storage + o.Other3 + o.Other2));
    pen.text(1.51, 10.45, InVal(o.Sale));
    pen.row(10.45, {{3.15, trimmedText(o.CustName) + " by"}});

    switch (o.Days) {
        case 2:
            pen.text(1.54, 3.61, "X");
            break;
        case 3:
            pen.text(1.54, 3.76, "X");
            break;
        case 4:
            pen.text(1.54, 3.93, "X");
            break;
        default:
            pen.text(1.54, 4.6, "X");
            pen.text(1.54, c.state.PartyCount > 0 ? 3.13 : 4.11, "X");
    }

    if (c.isTower) {
        pen.row(9.31, {{1.51, co.CName}, {3.35, co.Phone1}});
        pen.row(9.62, {{1.51, trimmedText(co.Address)}});
        pen.row(9.93, {{1.51, trimmedText(co.City) + " " + trimmedText(co.Zip)}});
        return true;
    }
    // The customer is the lienholder, the company its agent.
    shortFormBlock(pen, customerBlock(o), 8.77, 9.12);
    shortFormBlock(pen, companyBlock(co), 9.44, 9.76, co.RegNo);
    return true;
}

bool CertVLong(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    drawCertificationForm(c, "168", 7);
    FormPen pen(c);
    pen.row(1.0, {{7.25, orderReference(o)}});
    pen.text(5.05, 3.7, "Bundled on Cert No: " + (IsBlank(o.DMV2) ? mailedCertNumber(c) : o.DMV2));

    printVehicleRows(pen, o, {1.51, 3.37, 4.01, 4.01, 4.61, 5.86});
    pen.text(1.6, 2.78, InVal(o.DateIn));
    pen.text(3.37, 2.78, InVal(o.Billed < 1 ? mailedDay(c) : o.Billed));
    const bool selfStorage = o.Agency == "SSF";
    pen.text(5.6, 2.78, selfStorage ? "Date Towed Not Needed" : InVal(o.FDT));
    if (!o.Lttr && !selfStorage && o.Agency != "PPI" && o.Agency != "MCH")
        pen.text(6.75, 2.78, InVal(o.DateIn));
    pen.text(1.51, 4.25, c.customer.Newspaper);
    printTwoDigitDate(pen, o.Sale, {1.7, 2.15, 2.6}, 5.3);

    const Currency storage = storageToSale(c);
    pen.text(4.3, 6.45, money10(o.Towing));
    pen.text(4.3, 6.63, money10(storage));
    pen.text(4.3, 6.8, money10(o.Labor));
    pen.text(4.3, 6.97, money10(o.Other3 + o.Other2));
    if (o.Other2 > Currency()) {
        // Beside the sheet's edge: the lines go on below, a figure set smaller where it must.
        constexpr double kFeeX = 7.35, kRoom = kPortraitRight - kFeeX;
        double y = 6.97;
        for (const std::string& line : wrapToWidth(feeLine(o.Other2, "Pursuant to VC 10652.5(b)"),
                                                   c.state.PrintFont, kRoom)) {
            pen.figureWithin(kFeeX, y, line, kRoom);
            y += 0.10;
        }
        pen.figureWithin(kFeeX, 6.87, feeLine(o.Other3, "Lien Fee"), kRoom);
    }
    pen.text(5.5, 7.28, money10(o.Towing + o.Labor + storage + o.Other3 + o.Other2));
    pen.text(1.51, 10.35, InVal(o.Sale));
    pen.text(3.1, 10.35, trimmedText(c.isTower ? co.CName : o.CustName) + " by");

    for (double y : {3.05, 3.4, 3.9}) pen.text(1.48, y, "X");

    if (c.isTower) {
        longFormBlock(pen, co.CName, co.Phone1, 8.7, co.Address2, co.MCity + " " + co.MZip, 9.08);
        return true;
    }
    longFormBlock(pen, o.CustName, o.CustPhone1, 8.7, o.CustAddress, o.CustCity + " " + o.CustZip,
                  9.08);
    longFormBlock(pen, co.CName, co.Phone1, 9.4, co.Address, co.City + " " + co.Zip, 9.72,
                  co.RegNo);
    return true;
}
