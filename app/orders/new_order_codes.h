#pragma once

#include <optional>
#include <string>

#include "platform/core/currency.h"

// What the new-order dialog's choices become on the new order.
namespace neworder {

enum LienType { kShort, kLong, kDisposal, kTrailer, kNoticeOnly };
enum SearchType { kLicense, kVin, kBoat };
enum Authority { kPublicAgencyTow, kPrivatePartyImpound, kRepairLien, kSelfStorage };

struct Choice {
    int lienType = kShort;
    int searchType = kLicense;
    int authority = kPublicAgencyTow;
    // The AGENCY of the agency picked from the list (empty when no agency has its name); no
    // value when none was picked.
    std::optional<std::string> agency;
};

struct Codes {
    std::string lienClass;  // HOLD: lien type letter, search type letter
    Currency fee;           // the lien fee of OTHER3
    std::string authority;  // AGENCY
    bool selfStorage = false;
};

Codes codesOf(const Choice& choice);

}  // namespace neworder
