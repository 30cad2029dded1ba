#pragma once

#include <array>
#include <string>

// The review tab's thirteen lamps: how an order's boxes compare with the report text of its DMV
// record, and the warnings that text carries.

enum class LampColour { Green, Red, Yellow };

// The lamps in the order of the tab.
enum ReviewLamp {
    lampVIN,
    lampVLT,
    lampDOJ,
    lampYear,
    lampMake,
    lampBody,
    lampExpDate,
    lampLic,
    lampConfAdd,
    lampMilAdd,
    lampTIP,
    lampEng,
    lampOther,
    kReviewLampCount
};

using LampColours = std::array<LampColour, kReviewLampCount>;

// The control names of the lamps ("iVIN", "IDOJ", ...), by ReviewLamp.
const std::array<const char*, kReviewLampCount>& reviewLampNames();

// The boxes of the tab that the lamps read, as typed.
struct ReviewBoxes {
    std::string vin, year, make, body, lic, engNo, expDate;
};

// Every lamp green, then: the engine number missing or different for the body codes that need
// one; on the vehicle line (the first that begins "YR: ") year, body, make, VIN and plate
// compared; on the expiry line (the first that begins "EXP: ") the expiry; on every other line
// the warning words.
LampColours DoRecordsResearch(const std::string& reportText, const ReviewBoxes& boxes);
