/*
 * Builds the fixed-width request records for the three vendor layouts, and recognises files that
 * already hold SRS or RR requests. Every value goes through field(), which blanks control
 * characters and pads or cuts to an exact byte width, so the columns of a record stay fixed.
 * searchKeys decides, by layout and hold code, whether the plate, the VIN or both are sent.
 * requestQualifies and the record builders share that choice, so an order qualifies only when a
 * key its record will carry is not blank.
 */
#include "dmv/request_records.h"

#include <cctype>

#include "dmv/dmv_record_layout.h"
#include "platform/ini/ini_file.h"
#include "xb_text.h"

namespace {

// The text blanked, cut or blank-filled to `width` bytes.
std::string field(const std::string& text, size_t width) {
    std::string s = dmvrec::blankControls(text);
    s.resize(width, ' ');
    return s;
}

bool endsWith(const std::string& hold, char c) { return !hold.empty() && hold.back() == c; }

// The lien class is the first character of HOLD; an empty HOLD never qualifies.
bool requestClass(const std::string& hold) {
    return !hold.empty() && std::string("SVLTN").find(hold[0]) != std::string::npos;
}

// The plate and the VIN that a layout sends, each blank when the layout leaves it out.
struct SearchKeys {
    std::string plate, vin;
};

SearchKeys searchKeys(RequestLayout layout, const RequestOrder& o) {
    // The data link sends a 30-byte VIN field, the other layouts 17 bytes.
    const size_t vinWidth = layout == RequestLayout::DataLink ? 30 : 17;
    SearchKeys k{field(o.Lic, 7), field(o.Vin, vinWidth)};
    // A hold ending in V searches by VIN alone. Otherwise the VIN is blanked unless the layout is
    // SRS and the hold does not end in L, so that SRS case is the only one that sends both keys.
    const bool byVin = endsWith(o.Hold, 'V');
    if (byVin)
        k.plate.assign(7, ' ');
    else if (layout != RequestLayout::Srs || endsWith(o.Hold, 'L'))
        k.vin.assign(vinWidth, ' ');
    return k;
}

std::string withoutCharacters(std::string text, const std::string& removed) {
    std::erase_if(text, [&](char c) { return removed.find(c) != std::string::npos; });
    return text;
}

}  // namespace

bool DataLinkCredentials::complete() const {
    // The client number must be exactly five digits, so "1234" or "12a45" fails.
    if (ClientNumber.size() != 5) return false;
    for (char c : ClientNumber)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !User.empty() && User.size() <= 10 && !Password.empty() && Password.size() <= 16;
}

DataLinkCredentials readDataLinkCredentials(const std::string& settingsFile) {
    const TIniFile ini(settingsFile);
    return {ini.ReadString("DataLink", "ClientNumber", ""), ini.ReadString("DataLink", "User", ""),
            ini.ReadString("DataLink", "Password", "")};
}

bool requestQualifies(RequestLayout layout, const RequestOrder& o) {
    // Request is a date value, and anything of 1.0 or more counts as a request date already set.
    if (!requestClass(o.Hold) || o.Request >= 1.0) return false;
    if (layout == RequestLayout::Rr && (o.Form1 || !xbTrimBoth(o.ReqNo).empty())) return false;
    const SearchKeys k = searchKeys(layout, o);
    return !xbTrimBoth(k.plate).empty() || !xbTrimBoth(k.vin).empty();
}

std::string requestOrderNumber(int order) { return field(std::to_string(order), 6); }

std::string srsRequestRecord(const RequestOrder& o, const std::string& cst,
                             const std::string& customerName) {
    const SearchKeys k = searchKeys(RequestLayout::Srs, o);
    const std::string code = dmvrec::blankControls(xbTrimRight(cst));
    // The 56 bytes before the code are: six blanks and "1" (the mark isSrsRequestFile looks for),
    // six blanks, the V flag, the plate (7), the VIN (17) and 18 blanks. The resize below then
    // pads or cuts the record to 80.
    std::string r = "      1" + std::string(6, ' ') + (endsWith(o.Hold, 'V') ? "V" : " ") +
                    k.plate + k.vin + std::string(18, ' ') + code + " " +
                    requestOrderNumber(o.Order) + " " +
                    dmvrec::blankControls(xbTrimBoth(customerName));
    r.resize(80, ' ');
    return r;
}

bool isSrsRequestFile(std::string_view bytes) {
    constexpr size_t kRecord = 80;
    std::string records;
    for (char c : bytes)
        if (c != '\r' && c != '\n') records += c;
    // Line ends are dropped first, so 160 bytes of records split by CR LF still count as two
    // records, while 150 bytes are rejected.
    if (records.empty() || records.size() % kRecord != 0) return false;
    for (size_t at = 0; at < records.size(); at += kRecord)
        if (records.compare(at, 7, "      1") != 0) return false;
    return true;
}

bool isRrInquiryFile(std::string_view bytes) {
    constexpr size_t kWidth = 56, kMarkAt = 45;
    bool any = false;
    for (const std::string& line : dmvrec::splitRawLines(bytes)) {
        if (xbTrimBoth(line).empty()) continue;
        // Index 45 is where rrInquiryLine puts "99": 1 key letter, 19 key bytes, 6 order bytes, 1
        // blank, 8 customer bytes and 10 user bytes add up to 45.
        if (line.size() != kWidth || (line[0] != 'V' && line[0] != 'P') ||
            line.compare(kMarkAt, 2, "99") != 0)
            return false;
        any = true;
    }
    return any;
}

std::string rrInquiryLine(const RequestOrder& o, const std::string& userName) {
    const SearchKeys k = searchKeys(RequestLayout::Rr, o);
    // Under RR the VIN survives only for a V hold, so this picks VIN for a V hold that has one and
    // the plate otherwise.
    const bool byVin = !xbTrimBoth(k.vin).empty();
    return std::string(byVin ? "V" : "P") +
           (byVin ? k.vin + "  " : k.plate + std::string(12, ' ')) + requestOrderNumber(o.Order) +
           " " + field(withoutCharacters(o.Customer, "*&'"), 8) + field(userName, 10) + "99" +
           std::string(9, ' ') + "\r\n";
}

std::string dataLinkInquiryLine(const RequestOrder& o, const DataLinkCredentials& account) {
    const SearchKeys k = searchKeys(RequestLayout::DataLink, o);
    // The search kind here follows the hold alone: "VN" and "V" for a V hold, "LP" and "A"
    // otherwise.
    const bool byVin = endsWith(o.Hold, 'V');
    return field(account.ClientNumber, 5) + dmvrec::blankControls(xbTrimBoth(o.Customer)) +
           field(account.User, 10) + field(account.Password, 16) + "VR" + (byVin ? "VN" : "LP") +
           "LN" + field(o.Color, 14) + std::string(24, ' ') +
           (byVin ? k.vin : std::string(17, ' ')) + k.plate + (byVin ? "V" : "A") +
           std::string(109, ' ') + "\r\n";
}
