/*
 * Writes a KSR report page as text lines: a CTRL heading, then either the lone message when there
 * is no VIN, or the vehicle, expiry and type lines, both owner lines and optional groups, each
 * group after a blank line. The owner helpers decide how many further lines to include from the
 * last non-blank one. The prefixes CTRL, YR, EXP, RO and L/O match those DecodeKsrReport tests.
 */
#include "dmv/ksr_report_layout.h"

#include "data/text_helpers.h"
#include "engine/xb_fctn.h"

namespace {

std::string trim(const std::string& s) { return xbTrimBoth(s); }

// Blank parts are kept as empty pieces: {"A","","B"} gives "A, , B". A blank first part adds no
// leading comma.
std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + trim(p);
    return out;
}

}  // namespace

std::string registeredOwnerLine(const OwnerLines& o) {
    // City is appended untrimmed here, unlike the legal owner line. A blank Further1 still shows,
    // e.g. "RO: FIRST, , CITY".
    if (!IsBlank(o.Further3))
        return "RO: " + joined({o.First, o.Further1, o.Further2, o.Further3}) + ", " + o.City;
    if (!IsBlank(o.Further2))
        return "RO: " + joined({o.First, o.Further1, o.Further2}) + ", " + o.City;
    return "RO: " + joined({o.First, o.Further1}) + ", " + o.City;
}

std::string legalOwnerLine(const OwnerLines& o) {
    if (!IsBlank(o.Further3))
        return "L/O: " + joined({o.First, o.Further1, o.Further2, o.Further3, o.City});
    if (!IsBlank(o.Further2)) return "L/O: " + joined({o.First, o.Further1, o.Further2, o.City});
    // The fixed text is used only when Further1, Further2 and Further3 are all blank.
    if (IsBlank(o.Further1)) return "LEGAL OWNER SAME AS REG OWNER";
    return "L/O: " + joined({o.First, o.Further1, o.City});
}

std::vector<std::string> ksrReportBlock(const KsrReportPage& p) {
    std::vector<std::string> b;
    b.push_back("CTRL: " + p.Control + " ASOF: " + p.AsOf + " INQ: " + p.Inquiry +
                " REFR: " + p.Reference);
    // With a message and no VIN, the page is just the heading and the message.
    if (!IsBlank(p.Message) && IsBlank(p.Vin)) {
        b.push_back(p.Message);
        return b;
    }
    if (!IsBlank(p.Message)) b.push_back(p.Message);
    b.push_back("");
    b.push_back("YR: " + p.ModelYear + " MAKE: " + p.Make + " BTM: " + p.Body + " LIC: " + p.Plate +
                " VIN: " + p.Vin);
    if (!IsBlank(p.VesselLength)) b.push_back("LEN: " + p.VesselLength);
    if (!IsBlank(p.Engine)) b.push_back("ENG: " + p.Engine);
    std::string exp = "EXP: " + p.Expiry + " OCID: " + p.Ocid + " RCID: " + p.Rcid +
                      " SOLD: " + p.Sold + " CLAS: " + p.Class;
    if (!IsBlank(p.Axles)) exp += " AXLE: " + p.Axles;
    if (!IsBlank(p.StarYear)) exp += " *-YR: " + p.StarYear;
    if (!IsBlank(p.Hull)) exp += " HULL: " + p.Hull;
    b.push_back(exp);
    b.push_back("TYP: " + p.Typ + " VEH: " + p.Veh + " BODY: " + p.TypeBody + " LOCD: " + p.Locd +
                " PWR: " + p.Pwr + " CC: " + p.Cc);
    b.push_back("");
    b.push_back(registeredOwnerLine(p.Registered));
    b.push_back(legalOwnerLine(p.Legal));
    // A group is written only when its test field is non-blank. The release group is tested on
    // Release but writes J0 first.
    auto group = [&](const std::string& test, std::initializer_list<std::string> lines) {
        if (IsBlank(test)) return;
        b.push_back("");
        for (const std::string& l : lines) b.push_back(l);
    };
    group(p.Status, {p.Status});
    group(p.G1, {p.G1, p.G2, p.G3});
    group(p.Release, {p.J0, p.Release});
    group(p.W1, {p.W1});
    group(p.Fee, {p.Fee});
    return b;
}
