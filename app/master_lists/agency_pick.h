#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;
class TOrder;
class TXbDataSet;

inline constexpr const char* kNotLongLien = "This MUST be a long Lien to use feature.";

// Whether an order of this HOLD may take an agency from the pick: a long lien of any search
// kind (HOLD begins with "L") or a boat (HOLD ends with "B").
bool agencyPickAllowed(const std::string& hold);

// The agencies that serve a county (PCC equal to the code), in the dataset's order.
struct CountyAgencies {
    std::vector<std::string> names, codes;
};
CountyAgencies agenciesOfCounty(TXbDataSet& agencies, const std::string& county);

// The pick for `order`: refuses with a message when the order may not take one, else shows the
// dialog for the order's customer county. The code chosen on OK; nothing on Cancel, on a
// refusal or when no agency serves the county.
std::optional<std::string> pickAgency(QWidget* owner, TXbDataSet& agencies, const TOrder& order);
