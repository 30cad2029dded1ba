/*
 * Reads and writes the login values and the per-user values of the settings file. A user's values
 * live in a section named after the user, so every per-user read and write first checks that the
 * name can form such a section.
 */
#include "app/main/user_settings.h"

#include "engine/xb_fctn.h"
#include "engine/xb_system.h"
#include "platform/ini/ini_file.h"

namespace {

constexpr const char* kDatabaseSection = "Database";
constexpr const char* kOrderKey = "Order";
constexpr int kDefaultOrder = 1001;

// Sections of the settings file that belong to the program, not to a user.
constexpr const char* kProgramSections[] = {"Database", "VIN",    "Drives",  "Alias",
                                            "Vendor",   "Modem",  "DataLink"};

}  // namespace

SupervisorLogin readSupervisorLogin(const std::string& settingsFile) {
    const TIniFile ini(settingsFile);
    SupervisorLogin login;
    // The struct's built-in values serve as defaults, so a missing file or key keeps them.
    login.user = ini.ReadString(kDatabaseSection, "SupervisorUser", login.user);
    login.password = ini.ReadString(kDatabaseSection, "SupervisorPassword", login.password);
    return login;
}

bool isUsableUserSection(const std::string& userName) {
    if (userName.find_first_of("]=\r\n") != std::string::npos) return false;
    if (!userName.empty() && userName.front() == '[') return false;
    // Section names are compared without regard to case or the blanks around them.
    const std::string name = xbTrimBoth(userName);
    for (const char* section : kProgramSections)
        if (xbCompareIgnoreCase(name, section) == 0) return false;
    return true;
}

int readLastOrder(const std::string& settingsFile, const std::string& userName) {
    // An empty or unusable name never reaches the file and gives the default 1001.
    if (userName.empty() || !isUsableUserSection(userName)) return kDefaultOrder;
    return TIniFile(settingsFile).ReadInteger(userName, kOrderKey, kDefaultOrder);
}

void writeLastOrder(const std::string& settingsFile, const std::string& userName, int orderNo) {
    if (userName.empty() || !isUsableUserSection(userName)) return;
    TIniFile(settingsFile).WriteInteger(userName, kOrderKey, orderNo);
}
