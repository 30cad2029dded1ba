/*
 * Looks up a VIN over HTTP(S) and fills TVIN's public fields from the answer. VinCheck builds the
 * URL from host_ and Vin. HttpGet fetches the body in a local event loop, bounded by a time-out
 * and a size cap. ParseResults scans answer_ as plain text for "Value"/"Variable" pairs rather
 * than parsing JSON. Each pair goes to store, which converts the value to table text and clips it
 * to its column, and for the body class maps it through the ordered kBodyRules table.
 */
#include "app/vin.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/exception.h"
#include "platform/core/text_encoding.h"
#include "platform/ini/ini_file.h"

namespace {

constexpr const char* kPathTemplate = "/api//vehicles/DecodeVin/%s?format=json";
constexpr const char* kAgent = "Telvora Claimdesk";

std::string upper(std::string s) {
    // The cast keeps bytes above 0x7F from reaching toupper as negative values, which would be
    // undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Undefined bytes of the code page stand for C1 control characters.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// The scan's own clean-up: quotes, commas and backslashes go; "null" in any case is no value.
std::string stripped(const std::string& raw) {
    std::string s;
    for (char c : raw)
        if (c != '"' && c != ',' && c != '\\') s += c;
    // Compared upper-cased, so "null", "Null" and "NULL" all become empty, while "nullx" stays.
    if (upper(s) == "NULL") s.clear();
    return s;
}

// Answer text (UTF-8) to table text: code page 1252, no control characters, at most `width`.
std::string tableText(const std::string& utf8, size_t width) {
    std::string s = text::utf8ToAnsi(utf8);
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](char c) { return isControl(static_cast<unsigned char>(c)); }),
            s.end());
    // Clipped after conversion and control-byte removal, so `width` counts the bytes that actually
    // reach the table.
    if (s.size() > width) s.resize(width);
    return s;
}

// A model year is four digits (blanks around them allowed), or nothing.
std::string modelYear(const std::string& value) {
    const size_t first = value.find_first_not_of(' ');
    const size_t last = value.find_last_not_of(' ');
    // An empty or all-blank value returns here, since find_first_not_of gives npos; for " 2019 "
    // first is 1 and last is 4, giving "2019".
    if (first == std::string::npos) return {};
    const std::string year = value.substr(first, last - first + 1);
    // "19", "2019a" or "20 19" fail this four-digit test and give an empty year.
    const bool digits = year.size() == 4 && std::all_of(year.begin(), year.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    return digits ? year : std::string();
}

// With prefix set, any body class starting with pattern matches; otherwise the whole text must
// equal it.
struct BodyRule {
    const char* pattern;
    bool prefix;
    const char* code;
};

// Checked in this order; the first match wins. "CARGP VAN" is spelled as the office's list has
// it, so CARGO VAN keeps its own text.
constexpr std::array<BodyRule, 25> kBodyRules = {{
    {"BUS", true, "BUS"},
    {"CABRIOLET", true, "CV"},
    {"CARGP VAN", false, "VAN"},
    {"COUPE", false, "CP"},
    {"CROSSOVER", true, "CUV"},
    {"GLIDER", true, "GLD"},
    {"HATCHBACK", true, "HB"},
    {"INCOMPLETE", true, "INC"},
    {"LOW SPEED VEHICLE (LSV)", false, "LSV"},
    {"MINIVAN", false, "VAN"},
    {"MOTORCYCLE", true, "MC"},
    {"MOTORHOME", false, "MH"},
    {"PICKUP", false, "PK"},
    {"RACING CAR", false, "RC"},
    {"RECREATIONAL OFF-HIGHWAY VEHICLES (ROV)", false, "ROV"},
    {"ROADSTER", false, "RD"},
    {"SEDAN", true, "SD"},
    {"SNOWMOBILE", false, "SB"},
    {"SPORT UTILITY", true, "UT"},
    {"STEP VAN", false, "VAN"},
    {"STREETCAR", false, "STC"},
    {"TRAILER", false, "TR"},
    {"TRUCK", true, "TRK"},
    {"VAN", false, "VAN"},
    {"WAGON", true, "WGN"},
}};

}  // namespace

std::string dmvBodyCode(const std::string& bodyClass) {
    for (const BodyRule& rule : kBodyRules) {
        const std::string_view pattern(rule.pattern);
        // Matching is case-sensitive, so callers pass upper-cased text; "SPORT UTILITY VEHICLE
        // (SUV)" hits the SPORT UTILITY prefix rule and gives "UT".
        const bool match =
            rule.prefix ? std::string_view(bodyClass).starts_with(pattern) : bodyClass == pattern;
        if (match) return rule.code;
    }
    return bodyClass;
}

TVIN::TVIN(QObject* owner) : QObject(owner) {}

void TVIN::readSettings(const TIniFile& settings) {
    host_ = settings.ReadString(kHostSection, kHostKey, kDefaultHost);
}

void TVIN::MapBodyClass() { Body = dmvBodyCode(Body); }

std::string TVIN::requestUrl() const {
    std::string base = host_.find("://") == std::string::npos ? "https://" + host_ : host_;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The VIN is one path segment whatever it holds: blanks, slashes and "?" are escaped.
    const QByteArray vin = QByteArray::fromStdString(Vin).toPercentEncoding();
    std::string path = kPathTemplate;
    // The template holds one "%s"; the percent-encoded VIN is plain ASCII.
    path.replace(path.find("%s"), 2, vin.toStdString());
    return base + path;
}

void TVIN::VinCheck() {
    const std::string answer = HttpGet(requestUrl());
    // Set only after HttpGet returns, so a throw leaves answer_ and every field as they were; an
    // empty body skips parsing.
    answer_ = answer;
    if (!answer_.empty()) ParseResults();
}

std::string TVIN::HttpGet(const std::string& url) {
    const auto fail = [&url] { return Exception("Cannot open URL " + url); };
    // StrictMode rejects malformed URL text, and only http and https are fetched.
    const QUrl qurl = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!qurl.isValid() || (qurl.scheme() != "https" && qurl.scheme() != "http")) throw fail();

    QNetworkAccessManager manager;
    QNetworkRequest request(qurl);
    request.setHeader(QNetworkRequest::UserAgentHeader, kAgent);
    // Bypasses any cache, so every check reaches the service.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = manager.get(request);

    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Aborting the reply emits finished, which ends the loop; timedOut separates this case from a
    // network error.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // Reading as data arrives lets the cap abort the transfer early, once more than
    // kMaxAnswerBytes (1 << 20) have been read.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > kMaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs_);
    // The look-up blocks the user as a modal wait would, but timers and sockets keep running.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // Collects bytes that arrived after the last readyRead.
    if (!tooLarge && !timedOut) body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A missing status reads as 0 and so fails, like any abort, network error or non-2xx status.
    const bool ok = !tooLarge && !timedOut && reply->error() == QNetworkReply::NoError &&
                    status >= 200 && status < 300 && body.size() <= kMaxAnswerBytes;
    reply->deleteLater();
    if (!ok) throw fail();
    return body.toStdString();
}

void TVIN::ParseResults() {
    static const std::string kResults = "\"Results\"";
    static const std::string kValue = "\"Value\":";
    static const std::string kVariable = "\"Variable\":";

    // Scan from just after "Results" and the character behind it, when the word is there.
    size_t pos = answer_.find(kResults);
    // For `{"Results":[` "Results" starts at 1, so pos is 1 + 9 + 1 = 11, just past the colon; min
    // keeps pos within the answer.
    pos = pos == std::string::npos ? 0 : std::min(answer_.size(), pos + kResults.size() + 1);

    for (;;) {
        const size_t valueKey = answer_.find(kValue, pos);
        if (valueKey == std::string::npos) break;
        const size_t valueStart = valueKey + kValue.size();
        // The value ends at the next comma; with no comma left, value stays empty and the name
        // search starts at valueStart.
        const size_t valueEnd = answer_.find(',', valueStart);
        std::string value;
        size_t after = valueStart;
        if (valueEnd != std::string::npos) {
            value = answer_.substr(valueStart, valueEnd - valueStart);
            after = valueEnd + 1;
        }

        // The name of the record: the next "Variable" after the value, up to its comma.
        std::string name;
        const size_t nameKey = answer_.find(kVariable, after);
        const size_t nameStart =
            nameKey == std::string::npos ? nameKey : nameKey + kVariable.size();
        const size_t nameEnd =
            nameStart == std::string::npos ? nameStart : answer_.find(',', nameStart);
        // With no further name, pos moves to the end, so the next find fails and the loop stops
        // after this pair.
        if (nameEnd == std::string::npos) {
            pos = answer_.size();
        } else {
            name = answer_.substr(nameStart, nameEnd - nameStart);
            pos = nameEnd + 1;
        }
        // For `"Value":"HONDA",` the raw value `"HONDA"` becomes HONDA; names that store does not
        // know are ignored.
        store(stripped(name), stripped(value));
    }
    answer_.erase(0, pos);  // the scan consumes what it has read
}

// A field changes only when the answer names it, so values from an earlier lookup stay otherwise.
void TVIN::store(const std::string& name, const std::string& value) {
    if (name == "Model Year") {
        ModYear = modelYear(tableText(value, kOtherWidth));
    } else if (name == "Make") {
        Make = tableText(value, kMakeWidth);
    } else if (name == "Model") {
        Model = tableText(value, kModelWidth);
    } else if (name == "Body Class") {
        // Upper-cased before mapping because dmvBodyCode compares case-sensitively, and clipped
        // only afterwards so a long class can still match its rule.
        Body = upper(tableText(value, kOtherWidth));
        MapBodyClass();
        if (Body.size() > kBodyWidth) Body.resize(kBodyWidth);
    } else if (name == "Displacement (CI)") {
        Engine = tableText(value, kOtherWidth);
    } else if (name == "Plant Country") {
        Country = tableText(value, kOtherWidth);
    } else if (name == "Plant City") {
        Plant = tableText(value, kOtherWidth);
    } else if (name == "Suggested VIN") {
        SVIN = tableText(value, kVinWidth);
    } else if (name == "Error Code") {
        Message = tableText(value, kOtherWidth);
        // "0" gives Valid 0, while "5" or an empty text gives 1.
        Valid = !Message.empty() && Message.front() == '0' ? 0 : 1;
    }
}
