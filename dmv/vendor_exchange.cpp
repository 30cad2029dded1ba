/*
 * Helpers shared by the vendor exchanges: a clock, expansion of two-digit years against the
 * current year, strict parsing of order numbers and answer dates, the company-code check, the
 * Vendor settings, and file moves that never replace an entry. Every move goes through
 * moveNoReplace, which first asks the open destination folder for the name in any letter case and
 * only then renames through the source's folder, so a clash in letter case alone also counts as
 * taken. moveUnique and makeUniqueFolder retry with "-2", "-3" and so on while errno says EEXIST.
 */
#include "dmv/vendor_exchange.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "data/failure_reason.h"
#include "data/folder_file.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"

namespace dmvx {

namespace fs = std::filesystem;

Clock systemClock() {
    return [] { return dates::Now(); };
}

namespace {

int yearOf(TDateTime now) {
    int y = 0, m = 0, d = 0;
    dates::DecodeDate(now, y, m, d);
    return y;
}

// Picks 20yy when that is within yearsAhead of the current year, else 19yy; with the year 2024 and
// yearsAhead 1, yy 25 gives 2025 and yy 26 gives 1926.
int century(int yy, TDateTime now, int yearsAhead) {
    return 2000 + yy <= yearOf(now) + yearsAhead ? 2000 + yy : 1900 + yy;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Moves the file at `source` into the open folder `into` as `name` unless an entry has that
// name in any letter case; false with errno set (EEXIST: taken).
bool moveNoReplace(const std::string& source, const XbDataFolder& into, const std::string& name) {
    // A name that differs only in letter case counts as taken too; errno is set by hand here
    // because no system call failed.
    if (into.Exists(into.Find(name))) {
        errno = EEXIST;
        return false;
    }
    return XbDataFolder::Of(source)->RenameNoReplace(xbNameOfPath(source), into, name);
}

}  // namespace

int fullModelYear(int yy, TDateTime now) { return century(yy, now, 1); }
int fullAnswerYear(int yy, TDateTime now) { return century(yy, now, 5); }

std::optional<int> wholeNumber(const std::string& text) {
    // Nine digits at most keeps stoi inside the int range, since 999999999 is below 2147483647, so
    // it cannot throw.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(text);
}

std::optional<int> twoDigits(const std::string& text) {
    if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])))
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

std::optional<TDateTime> readAnswerDate(const std::string& mmddyy, TDateTime now) {
    // Only the exact form MM/DD/YY passes, so "2/3/24" or "02-03-24" give nothing; an impossible
    // day such as "02/30/24" passes the digit checks but fails TryEncodeDate.
    if (mmddyy.size() != 8 || mmddyy[2] != '/' || mmddyy[5] != '/') return std::nullopt;
    const auto m = twoDigits(mmddyy.substr(0, 2)), d = twoDigits(mmddyy.substr(3, 2)),
               y = twoDigits(mmddyy.substr(6, 2));
    if (!m || !d || !y) return std::nullopt;
    TDateTime result = 0;
    if (!dates::TryEncodeDate(fullAnswerYear(*y, now), *m, *d, result)) return std::nullopt;
    return result;
}

bool companyCodeNamesFiles(const std::string& cst) {
    if (cst.empty() || cst.size() > 10) return false;
    for (char c : cst)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    // The code is compared after upper-casing, so "dbf" or "Mvr" is refused as well as "DBF".
    static const std::array<const char*, 12> kReserved = {"DBF", "CDX", "FPT", "DBT", "NDX", "NTX",
                                                          "MDX", "TXT", "TRN", "MVR", "QOR", "ZIP"};
    const std::string u = upper(cst);
    for (const char* r : kReserved)
        if (u == r) return false;
    return true;
}

bool checkCompanyCode(const std::string& cst) {
    if (companyCodeNamesFiles(cst)) return true;
    ui::error(ui::fromAnsi("Company Code " + cst + " cannot be used as a file name."));
    return false;
}

std::string vendorChoice(const std::string& settingsFile) {
    return TIniFile(settingsFile).ReadString("Database", "MVRVendor", "RRR");
}

std::string VendorSettings::localFolder() const { return paths::mapWindowsPath(Folder); }
std::string VendorSettings::localArchive() const { return paths::mapWindowsPath(Archive); }

VendorSettings readVendorSettings(const std::string& settingsFile) {
    const TIniFile ini(settingsFile);
    VendorSettings s;
    // Each default applies only when its key is absent; the values stay Windows paths until
    // localFolder or localArchive maps them.
    s.Folder = ini.ReadString("Vendor", "Folder", "C:\\RR");
    s.Program = ini.ReadString("Vendor", "Program", "C:\\RR\\mvrweb.exe");
    // The settings file's folder stands for the program's folder.
    s.Archive =
        ini.ReadString("Vendor", "Archive", fs::absolute(settingsFile).parent_path().string());
    return s;
}

std::string timeStamp(TDateTime moment) { return dates::FormatDateTime("yyyymmddhhnnss", moment); }

std::string peerFile(const std::string& folder, const std::string& name) {
    try {
        // The folder as the settings name it, in any letter case; the file inside it through
        // the open folder.
        const auto open = openFolder(paths::resolveCaseInsensitive(folder));
        return open->PathOf(open->Find(name));
    } catch (const std::exception&) {
        return (fs::path(folder) / name).string();  // no such folder: the name as given
    }
}

std::optional<std::string> moveUnique(const std::string& source, const std::string& folder,
                                      const std::string& stem, const std::string& ext) {
    std::error_code ec;
    // Errors from making the folder are ignored here; a folder that still cannot be opened makes
    // openFolder throw, and that ends in nothing below.
    fs::create_directories(folder, ec);
    try {
        const auto into = openFolder(folder);
        // Tries "stem.ext", then "stem-2.ext", up to "stem-999.ext"; once all 999 are taken,
        // nothing is returned.
        for (int n = 1; n < 1000; ++n) {
            const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
            if (moveNoReplace(source, *into, name)) return into->PathOf(name);
            // Any other errno stops at once rather than trying further names.
            if (errno != EEXIST) return std::nullopt;
        }
    } catch (const std::exception&) {
        // A folder that cannot be opened, or a link or folder where the file belongs.
    }
    return std::nullopt;
}

std::unique_ptr<XbDataFolder> makeUniqueFolder(const XbDataFolder& parent,
                                               const std::string& stem) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n));
        // mkdirat works relative to the parent's open handle, so the folder is made inside that
        // exact folder even if its path has changed; EEXIST moves on to the next suffix.
        if (::mkdirat(parent.Handle(), name.c_str(), 0777) == 0)
            return std::make_unique<XbDataFolder>(parent, name);
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

bool moveInto(const std::string& source, const std::string& folder) {
    try {
        // Any exception, such as a folder that cannot be opened, becomes false.
        return moveNoReplace(source, *openFolder(folder), xbNameOfPath(source));
    } catch (const std::exception&) {
        return false;
    }
}

std::string moveFailureText(const std::string& file, int error) {
    // When failureCause gives an empty text the message ends "Unable to Move File X."; otherwise
    // it ends "Unable to Move File X: reason.".
    const std::string cause = failureCause(error);
    return "Unable to Move File " + paths::windowsForm(file) +
           (cause.empty() ? std::string() : ": " + cause) + ".";
}

void reportMoveFailure(const std::string& file, int error) {
    ui::error(ui::fromAnsi(moveFailureText(file, error)));
}

}  // namespace dmvx
