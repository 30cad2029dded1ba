/*
 * Maps between the REP field, which holds a user's NUMBER as text, and the user NAME the screen
 * shows, looking each up in the users table. userNames fills the choices, repNameOf turns a stored
 * REP into a shown name, and repNumberFor turns the box text back into a REP.
 */
#include "app/customers/rep_names.h"

#include "app/whole_number.h"
#include "xb_dataset.h"
#include "xb_text.h"

std::vector<std::string> userNames(TXbDataSet& users) {
    std::vector<std::string> names;
    // With the users table inactive the list is simply empty.
    if (!users.Active()) return names;
    for (users.First(); !users.Eof(); users.Next()) {
        std::string name = xbTrimBoth(users.FieldByName("NAME").AsString());
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

std::string repNameOf(TXbDataSet& users, const std::string& storedRep) {
    const std::string rep = xbTrimBoth(storedRep);
    const std::optional<int> number = parseWholeNumber(rep);
    if (number && users.Active()) {
        const Variant name = users.Lookup("NUMBER", {Variant(*number)}, "NAME");
        if (!name.IsNull() && !xbTrimBoth(name.AsString()).empty())
            return xbTrimBoth(name.AsString());
    }
    // Example: a stored " 7 " with no user 7 shows "7"; a blank, or "0" with no user 0, shows No
    // Rep.
    return rep.empty() || (number && *number == 0) ? kNoRep : rep;
}

std::string repNumberFor(TXbDataSet& users, const std::string& boxText,
                         const std::string& storedRep) {
    const std::string name = xbTrimBoth(boxText);
    if (!name.empty() && users.Active()) {
        const Variant number = users.Lookup("NAME", {Variant(name)}, "NUMBER");
        if (!number.IsNull()) return std::to_string(number.AsInteger());
    }
    const std::string rep = xbTrimBoth(storedRep);
    // Box text left as repNameOf's fallback maps back to the same REP, so an unknown stored value
    // survives a save; any other unmatched name, including No Rep, stores "0".
    if (!rep.empty() && name == rep) return rep;
    return "0";
}
