#pragma once

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/date_format.h"

class XbDataFolder;

// What every exchange with the DMV records vendors shares: the company code that names the SRS
// files, the vendor's folders, time-stamped moves that never replace a file, the century of
// the two-digit years in the vendors' answers, and peer files found in any letter case.
namespace dmvx {

// The moment the exchange takes its time stamps and its "current year" from; tests inject one.
using Clock = std::function<TDateTime()>;
Clock systemClock();

// A two-digit model year as four digits: 20yy when that is at most one year after the current
// year, else 19yy.
int fullModelYear(int yy, TDateTime now);
// The year of a date inside an answer: 20yy when that is at most five years after the current
// year, else 19yy.
int fullAnswerYear(int yy, TDateTime now);
// An answer's "MM/DD/YY" date; nothing when it is no date.
std::optional<TDateTime> readAnswerDate(const std::string& mmddyy, TDateTime now);
// An order number sent to the vendor and given back: digits only, at most nine.
std::optional<int> wholeNumber(const std::string& text);
// Two digits as a number; nothing for anything else.
std::optional<int> twoDigits(const std::string& text);

// Whether the company code may name files: 1 to 10 letters or digits and none of the
// extensions of the tables' files or of the files the program keeps.
bool companyCodeNamesFiles(const std::string& cst);
// Shows "Company Code %s cannot be used as a file name." and gives false when it may not.
bool checkCompanyCode(const std::string& cst);

// The vendor path of the installation: key MVRVendor of section "Database", "RRR" when the
// key is absent; the commands act only on "SRS" and "RRR", compared exactly.
std::string vendorChoice(const std::string& settingsFile);

// Section "Vendor" of the settings file, as written (Windows paths).
struct VendorSettings {
    std::string Folder;   // where the vendor program reads its inquiry and leaves its response
    std::string Program;  // the vendor program
    std::string Archive;  // where sent inquiries and merged responses are kept

    std::string localFolder() const;
    std::string localArchive() const;
};
VendorSettings readVendorSettings(const std::string& settingsFile);

// "YYYYMMDDhhmmss" of the moment.
std::string timeStamp(TDateTime moment);

// The file `name` in `folder` (local paths), found without regard to letter case through the
// open folder; the name as given when no entry matches.
std::string peerFile(const std::string& folder, const std::string& name);

// Moves `source` into `folder` as stem + ext, or stem + "-2" + ext, "-3", ... when the name is
// taken; never replaces a file. The new path, or nothing when the move failed.
std::optional<std::string> moveUnique(const std::string& source, const std::string& folder,
                                      const std::string& stem, const std::string& ext);
// Makes the folder stem, or stem + "-2", "-3", ... inside the open folder `parent`; the new
// folder opened, or nothing when none could be made.
std::unique_ptr<XbDataFolder> makeUniqueFolder(const XbDataFolder& parent, const std::string& stem);
// Moves `source` into `folder` under the same name (replacing nothing); false when it failed.
bool moveInto(const std::string& source, const std::string& folder);

// "Unable to Move File %s." with the file (a local path, shown in its Windows form, or the name
// the user picked it by), and the reason in
// plain words where the error the failed move left has them (a full disk, a stick that can only
// be read).
std::string moveFailureText(const std::string& file, int error = errno);
// Shows that text.
void reportMoveFailure(const std::string& file, int error = errno);

}  // namespace dmvx
