#pragma once

#include <string>

#include "platform/core/currency.h"
#include "platform/core/date_format.h"

// What the lien date and fee rules read of an order (JOB.DBF columns) and of its customer.
struct LienOrderValues {
    std::string hold;         // HOLD: lien class code
    TDateTime storedDate{};   // FDT
    TDateTime dateIn{};       // DATEIN
    TDateTime lienDate{};     // LIEN: notices mailed
    TDateTime saleDate{};     // SALE
    Currency rate;            // RATE: daily storage
    Currency std;             // OTHER1: "STD"
    int customerSaleDay = 0;  // 0 any day, 1 Monday .. 6 Saturday
};

class TOrder;

// The values of a loaded order.
LienOrderValues lienOrderValues(const TOrder& order);

// The company settings and screen values the rules depend on.
struct LienSettings {
    bool skipHolidays = false;  // DEFAULTS.DBF FHoliday, "Skip Holidays:"
    TDateTime mailDate{};       // the Print tab's mail date
};

// True when skipHolidays is set and the "mm/dd/yyyy" date is one of the ten office holidays of
// its year. A text that is no date raises EConvertError.
bool isLienHoliday(const std::string& dateText, bool skipHolidays);
// The same test for a calendar date.
bool isLienHolidayDate(int year, int month, int day);

// Days from the mailing to the earliest lien sale; useMailDate counts from the Print tab's mail
// date instead of the order's LIEN date.
int daysToLienSale(const LienOrderValues& order, const LienSettings& settings, bool useMailDate);

// Storage charge up to the sale (toSale) or up to the mailing, capped per lien class, plus STD.
Currency lienStorageCharge(const LienOrderValues& order, const LienSettings& settings, bool toSale);
