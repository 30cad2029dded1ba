#pragma once

#include <string>
#include <vector>

class TXbDataSet;

// The representative of a customer or agency: REP holds a user's NUMBER (USERS.DBF) as text,
// and the screen shows and takes the user's NAME.
inline constexpr const char* kNoRep = "No Rep";

// The names of the users, in the table's order, without blanks.
std::vector<std::string> userNames(TXbDataSet& users);
// The name to show for a stored REP: the name of the user with that number; "No Rep" for a
// blank or 0 that no user has; else the stored text itself, so that it is not lost.
std::string repNameOf(TXbDataSet& users, const std::string& storedRep);
// The REP to store for the name in the box: the number of the user of that (trimmed) name;
// the stored REP again when the box still shows that stored text; else "0".
std::string repNumberFor(TXbDataSet& users, const std::string& boxText,
                         const std::string& storedRep);
