/*
 * Computes lien sale timing and storage charges from an order's values. Day numbers come from
 * dates::EncodeDate, and weekdays follow the constants below, 1 for Sunday through 7 for Saturday.
 * A year's ten holidays are built from fixed dates moved off weekends and from nth-weekday rules.
 * daysToLienSale adds a base delay per lien class and moves the result off closed days, while
 * lienStorageCharge multiplies the daily rate by an inclusive day span and caps it per class.
 */
#include "data/lien_rules.h"

#include <array>
#include <cmath>

#include "data/order.h"
#include "platform/core/date_format.h"

namespace {

int dayNumber(int year, int month, int day) {
    return static_cast<int>(dates::EncodeDate(year, month, day));
}

int weekDay(int dayNo) { return dates::DayOfWeek(dayNo); }

constexpr int kSunday = 1, kMonday = 2, kThursday = 5, kSaturday = 7;

int wholeDay(TDateTime t) { return static_cast<int>(std::trunc(t)); }

// The day of the first `weekday` on or after the given date.
int firstWeekdayFrom(int dayNo, int weekday) { return dayNo + (weekday - weekDay(dayNo) + 7) % 7; }

// A fixed-date holiday moved off the weekend.
int observed(int dayNo, int saturdayMove) {
    // A Sunday goes to the Monday after; saturdayMove 2 moves a Saturday to the Monday after, and
    // -1 to the Friday before.
    switch (weekDay(dayNo)) {
        case kSunday:
            return dayNo + 1;
        case kSaturday:
            return dayNo + saturdayMove;
        default:
            return dayNo;
    }
}

std::array<int, 10> holidaysOf(int year) {
    // First-weekday arithmetic, e.g. from a Wednesday (4) to Monday (2) is (2-4+7)%7 = 5 days on.
    // First Monday plus 14 is the third Monday; the first Monday on or after May 25 is May's last
    // Monday; the first Thursday of November plus 21 is its fourth.
    return {
        observed(dayNumber(year, 1, 1), 2),
        firstWeekdayFrom(dayNumber(year, 1, 1), kMonday) + 14,
        firstWeekdayFrom(dayNumber(year, 2, 1), kMonday) + 14,
        firstWeekdayFrom(dayNumber(year, 5, 25), kMonday),
        observed(dayNumber(year, 7, 4), 2),
        firstWeekdayFrom(dayNumber(year, 9, 1), kMonday),
        firstWeekdayFrom(dayNumber(year, 10, 1), kMonday) + 7,
        observed(dayNumber(year, 11, 11), -1),
        firstWeekdayFrom(dayNumber(year, 11, 1), kThursday) + 21,
        observed(dayNumber(year, 12, 25), 2),
    };
}

bool isHolidayDay(int dayNo, bool skipHolidays) {
    if (!skipHolidays) return false;
    int y, m, d;
    dates::DecodeDate(dayNo, y, m, d);
    // The year is checked to lie in 1..9999 before holidaysOf encodes dates of that year.
    return y >= 1 && y <= 9999 && isLienHolidayDate(y, m, d);
}

// Moves a sale day off Sunday, then off Saturday, then once off a holiday.
int shiftOffClosedDays(int dayNo, bool skipHolidays) {
    int shift = 0;
    if (weekDay(dayNo) == kSunday) shift += 1;
    if (weekDay(dayNo + shift) == kSaturday) shift += 2;
    // Example: a day on Saturday gets +2 and lands on Monday; if that Monday is a holiday, it gets
    // +1 more, and the Tuesday is not tested again.
    if (isHolidayDay(dayNo + shift, skipHolidays)) shift += 1;
    return shift;
}

}  // namespace

bool isLienHolidayDate(int year, int month, int day) {
    const int dayNo = dayNumber(year, month, day);
    for (int h : holidaysOf(year))
        if (h == dayNo) return true;
    return false;
}

bool isLienHoliday(const std::string& dateText, bool skipHolidays) {
    int y, m, d;
    // The text is parsed before skipHolidays is tested, so a bad text raises even when skipping is
    // off.
    dates::DecodeDate(dates::StrToDate(dateText), y, m, d);
    return skipHolidays && isLienHolidayDate(y, m, d);
}

int daysToLienSale(const LienOrderValues& order, const LienSettings& settings, bool useMailDate) {
    if (order.hold.empty()) return 0;
    const char first = order.hold.front();
    const bool boat = order.hold.back() == 'B';
    const int base = wholeDay(useMailDate ? settings.mailDate : order.lienDate);

    int days = 0;
    switch (first) {
        case 'V':
            days = 15;
            days += shiftOffClosedDays(base + days, settings.skipHolidays);
            break;
        case 'R':
            days = 20;
            // R is 20 days flat, not moved off weekends or holidays.
            break;
        case 'S': {
            days = boat ? 36 : 31;
            days += shiftOffClosedDays(base + days, settings.skipHolidays);
            // A sale day outside 1..6 would never come round: it counts as "any day".
            const int saleDay = order.customerSaleDay;
            if (saleDay >= 1 && saleDay <= 6)
                while (weekDay(base + days) != saleDay + 1) ++days;
            // A sale date already stored 31 to 41 days after the mail date wins.
            if (!boat && settings.mailDate > 0) {
                const int stored = wholeDay(order.saleDate) - wholeDay(settings.mailDate);
                if (stored > 30 && stored < 42) days = stored;
            }
            break;
        }
        default:
            break;
    }
    return days;
}

Currency lienStorageCharge(const LienOrderValues& order, const LienSettings& settings,
                           bool toSale) {
    // A stored date of 2.0 or more counts as set; otherwise the date in starts the span.
    const TDateTime start = order.storedDate >= 2.0 ? order.storedDate : order.dateIn;
    TDateTime end;
    if (toSale)
        end = order.saleDate;
    else
        end = order.lienDate >= 1.0 ? order.lienDate : settings.mailDate;

    Currency storage;
    // An end of day 0 leaves storage at zero. Example: rate 10.00, start day 100, end day 129
    // gives 30 days and 300.00; end day 200 gives 101 days and 1010.00, which the cap below cuts.
    if (wholeDay(end) != 0) storage = order.rate * (wholeDay(end) - wholeDay(start) + 1);

    const char first = order.hold.empty() ? '\0' : order.hold.front();
    // Hold classes R and L cap at 120 days of the rate and all others at 60, so the 1010.00 above
    // becomes 600.00 for class S.
    const Currency cap = order.rate * (first == 'R' || first == 'L' ? 120 : 60);
    if (storage > cap) storage = cap;

    // STD is added after the cap and only when positive.
    if (order.std > Currency()) storage += order.std;
    return storage;
}

LienOrderValues lienOrderValues(const TOrder& o) {
    LienOrderValues v;
    v.hold = o.Hold;
    v.storedDate = o.FDT;
    v.dateIn = o.DateIn;
    v.lienDate = o.Lien;
    v.saleDate = o.Sale;
    v.rate = o.Rate;
    v.std = o.Other1;
    v.customerSaleDay = o.CustSaleDay;
    return v;
}
