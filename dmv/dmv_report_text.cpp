/*
 * Turns a stored DMV record into the fixed report text. ReportBuilder reads the lines in order and
 * dispatches on the record code in columns 7-8. Vehicle, weight, status, release and message lines
 * are written as they arrive. Owner fields from A1, A2, B1, C1 and D1 are only collected, and are
 * printed together when a D2 line comes. GetReportText chooses between that formatting and passing
 * Data through, and stores the result in ReportText.
 */
#include "dmv/dmv_report_text.h"

#include <vector>

#include "data/ksr.h"
#include "data/text_helpers.h"
#include "dmv/dmv_record_layout.h"
#include "dmv/ksr_status.h"
#include "engine/xb_fctn.h"

namespace {

using namespace dmvrec;

std::string chars(const std::string& text, int first, int last) {
    return take(text, Columns{first, last});
}

std::string trim(const std::string& s) { return xbTrimBoth(s); }

// An owner as the report collects it from the record's lines.
struct ReportOwner {
    std::string name, name2, address1, address2, address3, city, county, state, zip;

    // ", " and each further line that holds anything, trimmed.
    std::string furtherLines() const {
        std::string out;
        // Only the lines after the first name; the caller prints the name and the city itself.
        for (const std::string* part : {&name2, &address1, &address2, &address3})
            if (!IsBlank(*part)) out += ", " + trim(*part);
        return out;
    }
};

class ReportBuilder {
  public:
    std::string build(const std::string& data) {
        // Lines are handled in order, so the owner lines printed at a D2 use whatever the earlier
        // lines left in reg_ and legal_.
        for (const std::string& line : splitLines(data)) addLine(line);
        add("");
        add("END.");
        std::string text;
        // Every line, the last one included, ends with CR LF.
        for (const std::string& l : lines_) text += l + "\r\n";
        return text;
    }

  private:
    void add(std::string line) { lines_.push_back(std::move(line)); }

    void addLine(const std::string& l) {
        // A line whose code matches no branch, such as a blank or short line, adds nothing.
        const std::string code = take(l, kCode);
        if (code == kHeader) {
            control_ = take(l, kControl);
            // Only a header that comes before any output is printed; a later header just replaces
            // control_.
            if (lines_.empty())
                add("CNTL#: " + control_ + " ASOF: " + MmddyyToText(take(l, ir::AsOf)) +
                    " LIC#: " + take(l, ir::Plate) + " VIN#: " + take(l, ir::Vin) +
                    " MAKE: " + take(l, ir::Make) + " YR: " + take(l, ir::Year) +
                    " REFR:" + take(l, ir::Reference));
        } else if (code == kVehicle) {
            add("");
            add("YR: " + take(l, a1::Year) + " MAKE: " + take(l, a1::Make) +
                " BTM: " + take(l, a1::BodyType) + " LIC#: " + take(l, a1::Plate) +
                " VIN#: " + take(l, a1::Vin));
            add("EXP: " + YymmddToText(take(l, a1::Expiry)) + " OCID: " +
                YymmddToText(take(l, a1::Ocid)) + " RCID: " + YymmddToText(take(l, a1::Rcid)) +
                " SOLD: " + YymmddToText(take(l, a1::Sold)) + " CLAS: " + take(l, a1::VehClass));
            add("TYPE: " + take(l, a1::RegType) + " FEE : " + take(l, a1::Fee) +
                " BODY: " + take(l, a1::Body));
            // Kept for the registered owner line that the next D2 prints, not shown here.
            reg_.zip = take(l, a1::Zip);
            reg_.county = take(l, a1::County);
        } else if (code == kRegOwner) {
            reg_.name = take(l, a2::Name);
            reg_.name2 = take(l, a2::Name2);
            reg_.city = take(l, a2::City);
        } else if (code == kWeight) {
            add(" POWR:  " + take(l, b1::Power) + " AXLE: " + take(l, b1::Axles) +
                " WGHT: " + take(l, b1::Weight));
            if (!allBlanks(take(l, b1::Vessel))) add("VSSL: " + take(l, b1::Vessel));
            reg_.address1 = take(l, b1::Address1);
            reg_.address2 = take(l, b1::Address2);
        } else if (code == kEngine) {
            reg_.address3 = take(l, c1::Address3);
            if (!allBlanks(take(l, c1::EngineStart))) add("ENG#: " + take(l, c1::Engine));
        } else if (code == kLegalOwner) {
            legal_.name = take(l, d1::Name);
            legal_.name2 = take(l, d1::Name2);
            legal_.city = take(l, d1::City);
        } else if (code == kLegalAddress) {
            legalAddress(l);
        } else if (code == kStatus) {
            // The heading appears before the first status line and again after each owner block,
            // because legalAddress sets the flag again.
            if (statusHeading_) {
                add("");
                add("RECORD STATUS:");
                statusHeading_ = false;
            }
            const std::string status = take(l, e1::Code);
            add(statusLine(l, StatusCodeText(status), StatusReader::Report));
        } else if (code == kRelease) {
            // Nothing sets this flag again, so a single heading covers every release line in the
            // data.
            if (releaseHeading_) {
                add("");
                add("RELEASE OF INTEREST ON FILE");
                releaseHeading_ = false;
            }
            add("DMV DT: " + YymmddToText(take(l, j1::DmvDate)) +
                " SOLD: " + YymmddToText(take(l, j1::Sold)) + " " + trim(take(l, j1::Name)) + ", " +
                trim(take(l, j1::Address)) + ", " + trim(take(l, j1::City)));
        } else if (code == kMessage) {
            add(take(l, xx::Text) + " " + MmddyyToText(take(l, xx::Date)));
        }
    }

    void legalAddress(const std::string& l) {
        legal_.address1 = take(l, d2::Address1);
        legal_.address2 = take(l, d2::Address2);
        legal_.zip = take(l, d2::Zip);
        if (take(l, d2::Form) == std::string(1, d2::kCityForm)) {
            legal_.state = legal_.city;
            legal_.city = legal_.address1;
            legal_.address1.clear();
        }
        statusHeading_ = true;
        add("");
        add("RO: " + trim(reg_.name) + reg_.furtherLines() + ",  " + trim(reg_.city) +
            " CC: " + reg_.county + " ZIP: " + reg_.zip);
        add("");
        // A blank legal owner name, as when no D1 line came before, prints the same-as line in
        // place of an LO line.
        if (IsBlank(legal_.name))
            add("LEGAL OWNER SAME AS REG OWNER");
        else
            add("LO: " + trim(legal_.name) + legal_.furtherLines() + ", " + trim(legal_.city) +
                " ZIP: " + legal_.zip);
    }

    static bool allBlanks(const std::string& s) { return s.find_first_not_of(' ') == s.npos; }

    std::vector<std::string> lines_;
    bool statusHeading_ = true, releaseHeading_ = true;
    ReportOwner reg_, legal_;
    std::string control_ = "      ";
};

}  // namespace

// Example: "240229" gives "02/29/24".
std::string YymmddToText(const std::string& text) {
    return chars(text, 3, 4) + "/" + chars(text, 5, 6) + "/" + chars(text, 1, 2);
}

// Example: "022924" gives "02/29/24", while "0229" gives "02/29/" because the year columns lie
// past its end.
std::string MmddyyToText(const std::string& text) {
    return chars(text, 1, 2) + "/" + chars(text, 3, 4) + "/" + chars(text, 5, 6);
}

std::string formatDmvRecord(const std::string& data) { return ReportBuilder().build(data); }

// Assigns ReportText and returns that same text.
std::string FormatDmvReport(TKsr& ksr) { return ksr.ReportText = formatDmvRecord(ksr.Data); }

std::string RawReportText(TKsr& ksr) { return ksr.ReportText = ksr.Data; }

std::string GetReportText(TKsr& ksr) {
    // Either way, the row's ReportText is overwritten before the text is returned.
    return ksr.D_Lines < 0 ? RawReportText(ksr) : FormatDmvReport(ksr);
}
