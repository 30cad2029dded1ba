#include "dmv/review_lamps.h"

#include <algorithm>
#include <string_view>

#include "data/text_helpers.h"
#include "dmv/dmv_record_layout.h"
#include "xb_text.h"

namespace {

// Body codes whose engine number must be there (A) and is compared (B); "T " keeps its blank.
constexpr std::string_view kEngineMissingBodies[] = {"AT", "3W", "4W", "AP", "EN", "MC",
                                                     "MS", "MP", "MK", "MR", "MX", "RC",
                                                     "RS", "RT", "SM", "T ", "TR"};

bool bodyNeedsEngine(const std::string& body) {
    return std::find(std::begin(kEngineMissingBodies), std::end(kEngineMissingBodies), body) !=
           std::end(kEngineMissingBodies);
}

bool bodyComparesEngine(const std::string& body) { return bodyNeedsEngine(body) || body == "MY"; }

// Warning words of the other lines and the lamp each turns red; the system's own spellings
// ("SALAVAGE", "DOJ-STOP") are among them.
struct Warning {
    std::string_view word;
    ReviewLamp lamp;
};
constexpr Warning kWarnings[] = {
    {"VLT STOP", lampVLT},         {"VLT-STOP", lampVLT},
    {"DOJ STOP", lampDOJ},         {"DOJ-STOP", lampDOJ},
    {"TRANSACTION", lampTIP},      {"MILITARY", lampMilAdd},
    {"CONFIDENTIAL", lampConfAdd}, {"MAILING ADDRESS:", lampConfAdd},
    {"SALVAGE", lampOther},        {"SALAVAGE", lampOther},
    {"JUNK", lampOther},           {"TAXI", lampOther},
    {"POLICE", lampOther},
};

// A comparison of the vehicle line: `length` characters from `offset` after the keyword (or from
// a fixed column when `column` is set), trimmed, against a box.
struct VehicleField {
    std::string_view keyword;
    size_t offset, length;
    int column;  // 1-based fixed column, 0 when the field follows the keyword
    ReviewLamp lamp;
    LampColour differs;
};
constexpr VehicleField kVehicleFields[] = {
    {"YR:", 4, 2, 0, lampYear, LampColour::Red},
    {"BTM:", 4, 4, 0, lampBody, LampColour::Red},
    {"MAKE:", 6, 7, 0, lampMake, LampColour::Red},
    {"VIN:", 5, 17, 0, lampVIN, LampColour::Red},
    {"VIN#:", 6, 17, 0, lampVIN, LampColour::Red},
    {"LIC:", 5, 7, 0, lampLic, LampColour::Yellow},
    {"LIC#:", 0, 7, 51, lampLic, LampColour::Yellow},
};

std::string trim(const std::string& s) { return xbTrimSpaces(s); }

// `length` characters from the 0-based position `from`; fewer where the line ends.
std::string piece(const std::string& line, size_t from, size_t length) {
    return dmvrec::take(line, {int(from) + 1, int(from + length)});
}

bool startsWith(const std::string& line, std::string_view start) {
    return line.compare(0, start.size(), start) == 0;
}

// What the vehicle line's field of `f` is compared with.
std::string boxFor(ReviewLamp lamp, const ReviewBoxes& b) {
    switch (lamp) {
        case lampYear:
            return trim(Right(b.year, 2));
        case lampBody:
            return trim(Left(b.body, 4));
        case lampMake:
            return trim(b.make);
        case lampVIN:
            return trim(b.vin);
        default:
            return trim(b.lic);
    }
}

}  // namespace

const std::array<const char*, kReviewLampCount>& reviewLampNames() {
    static const std::array<const char*, kReviewLampCount> names = {
        "iVIN", "iVLT",     "IDOJ",    "iYear", "iMake", "iBody", "iExpDate",
        "iLic", "iConfAdd", "iMilAdd", "iTIP",  "iEng",  "iOther"};
    return names;
}

LampColours DoRecordsResearch(const std::string& reportText, const ReviewBoxes& boxes) {
    LampColours lamps;
    lamps.fill(LampColour::Green);
    auto set = [&](ReviewLamp lamp, bool differs, LampColour colour) {
        lamps[lamp] = differs ? colour : LampColour::Green;
    };

    if (IsBlank(boxes.engNo) && bodyNeedsEngine(boxes.body)) lamps[lampEng] = LampColour::Red;
    const std::string engine = trim(boxes.engNo);
    // The box's first six characters and its last two: 01/31/2024 reads 01/31/24.
    const std::string expiry = trim(Left(boxes.expDate, 6) + Right(boxes.expDate, 2));

    // The first vehicle line and the first expiry line are the record's own; the lines of a
    // further answer count as other lines.
    bool vehicleSeen = false, expirySeen = false;
    for (const std::string& line : dmvrec::splitLines(reportText)) {
        if (line.find("ENG:") != std::string::npos && bodyComparesEngine(boxes.body) &&
            engine != trim(piece(line, 5, 17)))
            lamps[lampEng] = LampColour::Red;

        if (!vehicleSeen && startsWith(line, "YR: ")) {
            vehicleSeen = true;
            for (const VehicleField& f : kVehicleFields) {
                const size_t at = line.find(f.keyword);
                if (at == std::string::npos) continue;
                const size_t from = f.column ? size_t(f.column - 1) : at + f.offset;
                set(f.lamp, trim(piece(line, from, f.length)) != boxFor(f.lamp, boxes), f.differs);
            }
        } else if (!expirySeen && startsWith(line, "EXP: ")) {
            expirySeen = true;
            const size_t at = line.find("EXP:");
            set(lampExpDate, trim(piece(line, at + 4, 9)) != expiry, LampColour::Red);
        } else {
            for (const Warning& w : kWarnings)
                if (line.find(w.word) != std::string::npos) lamps[w.lamp] = LampColour::Red;
        }
    }
    return lamps;
}
