#pragma once

#include <string>

#include "app/main/user_settings.h"

class TXbDataSet;

// The user a login let in.
struct LoginResult {
    bool ok = false;
    std::string userName;
    int accessLevel = 0;
};

// One try: the supervisor's id with its password, else the USERS.DBF row whose NAME is the id
// as typed and whose PASSWORD matches (both passwords trimmed). A failed try shows "User Not
// Found." or "Incorrect Password."; a wrong supervisor password shows nothing. A user name that
// cannot name its settings section counts as not found.
LoginResult tryLogin(const std::string& userId, const std::string& password, TXbDataSet& users,
                     const SupervisorLogin& supervisor);

// Shows the login dialog up to three times until a try succeeds; Cancel (or closing it) stops
// at once. Not ok when nobody logged in.
LoginResult runLogin(TXbDataSet& users, const SupervisorLogin& supervisor);
