/*
 * Formats text that many documents print the same way: order references, money padded to ten
 * characters, 1-based character ranges and boxed fields, city, state and phone parts cut by fixed
 * positions, and two-digit date parts. It also builds address blocks from the company or the order
 * and computes the order's storage charge through the lien rules, up to the mailing or up to the
 * sale.
 */
#include "documents/document_text.h"

#include <cstdio>

#include "data/company.h"
#include "data/lien_rules.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/mailing_marks.h"
#include "documents/print_frame.h"
#include "xb_text.h"

std::string orderReference(const TOrder& order, const std::string& separator) {
    return std::to_string(order.Order) + separator + order.Color;
}

std::string expiryText(TDateTime expiry) { return expiry == 0 ? "N/A" : InVal(expiry); }

std::string money10(Currency amount) {
    char buf[40];
    // `%10s` only pads, so a longer amount prints in full and wider. The 40-byte buffer keeps any
    // longer text to 39 characters.
    std::snprintf(buf, sizeof buf, "%10s", amount.toString(2).c_str());
    return buf;
}

std::string moneyTrimmed(Currency amount) { return trimmedText(money10(amount)); }

std::string trimmedText(const std::string& text) { return xbTrimBoth(text); }

std::string characters(const std::string& text, int first, int last) {
    // A start past the end gives an empty text. `substr` clamps the count, so "ABC" with 2..5
    // gives "BC".
    if (first < 1 || last < first || static_cast<size_t>(first) > text.size()) return {};
    return text.substr(first - 1, last - first + 1);
}

void printBoxes(TPrintFrame& frame, const std::string& text, int boxes, double x0, double step,
                double y, const PrintFont& font) {
    for (int i = 0; i < boxes; ++i)
        frame.PrintTextAt(0, characters(text, i + 1, i + 1), x0 + step * i, y, font);
}

std::string preparedBy(const TCompany& company) {
    return "Prepared by " + trimmedText(company.CName);
}

std::string cityPart(const std::string& cityState) {
    const size_t comma = cityState.find(',');
    return comma == std::string::npos ? std::string() : cityState.substr(0, comma);
}

std::string statePart(const std::string& cityState) { return Right(trimmedText(cityState), 2); }

CityStateZip splitCityLine(const std::string& line) {
    const size_t comma = line.find(',');
    const std::string trimmed = trimmedText(line);
    // Counted from the comma's place in the line as it stands; without one, from the start.
    const size_t from = comma == std::string::npos ? 1 : comma + 2;
    CityStateZip parts;
    if (comma != std::string::npos) parts.city = line.substr(0, comma);
    if (from < trimmed.size()) parts.state = trimmed.substr(from, 2);
    parts.zip = Right(trimmed, 5);
    return parts;
}

std::string areaCode(const std::string& phone) {
    // A two-character phone gives only its second character; empty or one-character phones give
    // empty.
    return phone.size() > 1 ? phone.substr(1, 3) : "";
}

std::string phoneNumber(const std::string& phone) { return Right(phone, 8); }

std::string phoneNumberAt6(const std::string& phone) {
    // Up to eight characters from the sixth, fewer when the phone is shorter.
    return phone.size() > 5 ? phone.substr(5, 8) : "";
}

std::string addressLine(const std::string& address, const std::string& city,
                        const std::string& zip) {
    return trimmedText(address) + " " + trimmedText(city) + " " + zip;
}

AddressBlock companyBlock(const TCompany& co) {
    return {co.CName, co.Address, co.City, co.Zip, co.Address2, co.MCity, co.MZip, co.Phone1};
}

AddressBlock customerBlock(const TOrder& o) {
    return {o.CustName,     o.CustAddress, o.CustCity, o.CustZip,
            o.CustAddress2, o.CustMCity,   o.CustMZip, o.CustPhone1};
}

Currency storageToMailing(const DocumentContext& c) {
    // The last argument selects the charge period: false stops at the mailing, and true at the
    // sale in `storageToSale`.
    return lienStorageCharge(lienOrderValues(c.order),
                             LienSettings{c.company.FHoliday, paperDay(c)}, false);
}

std::string expiryYear(TDateTime expiry) { return characters(InVal(expiry), 7, 10); }

Currency storageToSale(const DocumentContext& c) {
    return lienStorageCharge(lienOrderValues(c.order),
                             LienSettings{c.company.FHoliday, paperDay(c)}, true);
}

TwoDigitDate twoDigitParts(TDateTime date) {
    int y = 0, m = 0, d = 0;
    dates::DecodeDate(date, y, m, d);
    // Pads to at least two digits, then keeps the last two: 7 becomes "07", and 2024 becomes "024"
    // and then "24".
    auto two = [](int v) { return Right("0" + std::to_string(v), 2); };
    return {two(m), two(d), two(y)};
}
