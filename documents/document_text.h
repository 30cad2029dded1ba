#pragma once

#include <string>

#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TCompany;
class TOrder;
struct DocumentContext;

// Texts that many documents print the same way. Texts are table text (single-byte).

// The order reference of a corner: the order number, `separator` ("-", " - " on some forms,
// " " on addressee pages) and the customer's reference COLOR.
std::string orderReference(const TOrder& order, const std::string& separator = "-");

// An expiry date as the DMV forms print it: "N/A" for the zero date, else its date text
// (empty for a date below day 1).
std::string expiryText(TDateTime expiry);

// Money with two decimals right-aligned in ten characters: 150 is "    150.00".
std::string money10(Currency amount);

// The same, trimmed.
std::string moneyTrimmed(Currency amount);

// Both ends trimmed of blanks and control characters.
std::string trimmedText(const std::string& text);

// Characters first..last (from 1) of a text, short or empty where the text is.
std::string characters(const std::string& text, int first, int last);

// A "city, state" value: the text before its first comma (empty without one), and the last
// two characters of the trimmed value.
std::string cityPart(const std::string& cityState);
std::string statePart(const std::string& cityState);

// A party's city line "city, ST zip" taken apart: the city before the first comma, the two
// characters one after that comma (characters 2 and 3 without a comma), the last five
// characters as the ZIP.
struct CityStateZip {
    std::string city, state, zip;
};
CityStateZip splitCityLine(const std::string& line);

// Parts of a phone "(510) 555-0100": the area code is characters 2 to 4; the number the last
// eight characters (the whole text when shorter), or on some forms characters 6 to 13.
std::string areaCode(const std::string& phone);
std::string phoneNumber(const std::string& phone);
std::string phoneNumberAt6(const std::string& phone);

// Name, addresses and phone of the company or of an order's customer, whichever a form shows.
struct AddressBlock {
    std::string name, address, city, zip, address2, mcity, mzip, phone;
};
AddressBlock companyBlock(const TCompany& company);
AddressBlock customerBlock(const TOrder& order);

// The storage charge of the current order up to its mailing (paperDay when it has no date
// mailed), capped by its lien class.
Currency storageToMailing(const DocumentContext& c);

// "address city zip": the address and city trimmed, one blank between.
std::string addressLine(const std::string& address, const std::string& city,
                        const std::string& zip);

class TPrintFrame;
struct PrintFont;
// A boxed field: characters 1..boxes of `text`, one a box from x0 in steps of `step`; a box
// beyond the text prints an empty string.
void printBoxes(TPrintFrame& frame, const std::string& text, int boxes, double x0, double step,
                double y, const PrintFont& font);

// The small footer line of the office sheets: who prepared them.
std::string preparedBy(const TCompany& company);

// The year of an expiry date as the vessel notices print it: characters 7 to 10 of its date
// text, empty for an unset date.
std::string expiryYear(TDateTime expiry);

// The storage charge of the current order up to its sale date (none without one), capped by
// its lien class.
Currency storageToSale(const DocumentContext& c);

// A date's month, day and year, each as two digits: 03/07/2024 gives "03", "07", "24".
struct TwoDigitDate {
    std::string month, day, year;
};
TwoDigitDate twoDigitParts(TDateTime date);
