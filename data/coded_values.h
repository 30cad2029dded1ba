#pragma once

#include <string>
#include <vector>

// The coded values that several subsystems store in and read from the tables.
namespace datadict {

// Lien class: the first letter of an order's HOLD (LEFT(HOLD,1) in filters).
namespace lienclass {
inline constexpr char kShort = 'S';
inline constexpr char kLong = 'L';  // application stage
inline constexpr char kLongFinal = 'R';
inline constexpr char kDisposal = 'V';
inline constexpr char kTrailer = 'T';
inline constexpr char kNoticeOnly = 'N';
inline constexpr char kCancelled = 'C';
inline constexpr char kHold = 'H';
inline constexpr char kAcquisition = 'A';
}  // namespace lienclass

// Kind of DMV search: the second letter of HOLD (RIGHT(HOLD,1) in filters).
namespace searchkind {
inline constexpr char kPlate = 'L';
inline constexpr char kVin = 'V';
inline constexpr char kBoat = 'B';
}  // namespace searchkind

// Whole HOLD codes with a meaning of their own.
inline constexpr const char* kHoldCancelledBilled = "CB";
inline constexpr const char* kHoldDojStop = "HH";
inline constexpr const char* kHoldAcquisition = "AK";

// The class and search letters of a HOLD value as stored (blank when missing).
char lienClassOf(const std::string& hold);
char searchKindOf(const std::string& hold);

// Kind of tow, TOWTYPE. Blank: a public agency tow; "T": a two-unit order whose second unit
// is the next row in order-number order. The lettered kinds have the texts below.
inline constexpr char kTowPublicAgency = ' ';
inline constexpr char kTowTwoUnits = 'T';
struct TowTypeText {
    char code;
    const char* text;  // spelled as the forms print it
};
const std::vector<TowTypeText>& towTypeTexts();

// Interested party, RPI.DBF TYPE.
namespace partytype {
inline constexpr char kRegisteredOwner = 'R';
inline constexpr char kLegalOwner = 'L';
inline constexpr char kInterested = 'I';
inline constexpr char kSetAside = 'D';  // replaced by a later DMV answer for the order
}  // namespace partytype

// detail.DBF CODE of the lines that the cancellation and acquisition billing write.
inline constexpr char kDetailCodeCancelOrAcquisition = '9';

// Billing terms of a customer: the first digit of BLOCKSTR, which is followed by nine "0".
const std::vector<std::string>& billingTermsTexts();  // index = digit
std::string blockStrOf(int termsDigit);

// Option characters of COMPANY.DBF: IDBLOCK (six) and SERIAL (five, then "0" to ten). A
// character "1" sets its option; any other character, or none, clears it.
enum class IdBlockOption {
    IncludeLongApp,
    CustomerLegal,
    NoInvoiceAddress,
    AutoCancelBill,
    FirstIPFree,
    BillDMV
};
enum class SerialOption { Contrast, Option2, PortraitInvoice, NoBoatIPCertified, Option5 };
inline constexpr int kIdBlockOptions = 6;
inline constexpr int kSerialOptions = 5;
inline constexpr int kSerialWidth = 10;

// Dates: an unset date is day 0 (30 December 1899) in orders and day -1.0 (29 December 1899)
// in new invoice rows and detail lines; a blank column reads as day 0. Shown as empty below
// day 1.0.
inline constexpr double kNoDate = 0.0;
inline constexpr double kUnsetLedgerDate = -1.0;

// The filter term that is true for a date column holding no date, blank or in 1899:
// "(EMPTY(col) OR LEFT(DTOS(col),4) = '1899')".
std::string unsetDateFilter(const std::string& column);

}  // namespace datadict
