#pragma once

#include <string>

// What the settings file keeps for the login and for each user.

// The built-in supervisor login: section "Database", keys SupervisorUser and
// SupervisorPassword.
struct SupervisorLogin {
    std::string user = "PLOVER";
    std::string password = "ZUQ";
};
SupervisorLogin readSupervisorLogin(const std::string& settingsFile);

// Whether a user name can name its own settings section: no "]", "=" or line break, no leading
// "[", and none of the sections the program keeps itself.
bool isUsableUserSection(const std::string& userName);

// The order the user last worked on (section <userName>, key Order); 1001 for no user and for a
// missing file, section or key.
int readLastOrder(const std::string& settingsFile, const std::string& userName);
// Stores it; nothing is written for no user.
void writeLastOrder(const std::string& settingsFile, const std::string& userName, int orderNo);
