#pragma once

#include <QObject>
#include <cstdint>
#include <string>

class TIniFile;

// Decodes a vehicle identification number through the public VIN-decoding web service: one
// GET of its DecodeVin path, the answer scanned as text for nine named variables. Texts are
// held in the tables' code page (Windows-1252) and clipped to the order columns they fill.
class TVIN : public QObject {
    Q_OBJECT

  public:
    // Where the service lives: settings file section "VIN", key "Host".
    static constexpr const char* kHostSection = "VIN";
    static constexpr const char* kHostKey = "Host";
    static constexpr const char* kDefaultHost = "vpic.nhtsa.dot.gov";
    static constexpr int kDefaultTimeoutMs = 15000;
    static constexpr qint64 kMaxAnswerBytes = 1 << 20;

    // Widths of the JOB.DBF columns the values go into; values that go into no column are cut
    // to kOtherWidth.
    static constexpr size_t kMakeWidth = 10, kModelWidth = 10, kBodyWidth = 5, kVinWidth = 20,
                            kOtherWidth = 80;

    explicit TVIN(QObject* owner = nullptr);

    // The caller sets Vin (and clears what it wants cleared); VinCheck resets nothing.
    std::string Vin;
    std::string ModYear;
    std::string Make;
    std::string Model;
    std::string Body;  // DMV body code, or the upper-cased body class when no code fits
    std::string Engine;
    std::string Country;
    std::string Plant;
    std::string SVIN;
    int32_t Valid = 0;  // 1: the service reported an error code other than 0x
    std::string Message;

    // Looks up Vin and fills the properties from the answer. An unreachable service, an error
    // status, a time-out or an oversized answer raise Exception("Cannot open URL <url>") and
    // change nothing.
    void VinCheck();

    // Replaces Body by its DMV body code.
    void MapBodyClass();

    // A bare host name is reached by HTTPS; a value with a scheme ("http://127.0.0.1:8080") is
    // used as the base of the URL.
    void setHost(const std::string& host) { host_ = host; }
    // Takes the host from the settings file (the default host when the key is missing).
    void readSettings(const TIniFile& settings);
    const std::string& host() const { return host_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // The URL that VinCheck asks for.
    std::string requestUrl() const;

  private:
    std::string HttpGet(const std::string& url);
    void ParseResults();
    void store(const std::string& name, const std::string& value);

    std::string answer_;
    std::string host_ = kDefaultHost;
    int timeoutMs_ = kDefaultTimeoutMs;
};

// The DMV body code of an upper-cased body class; the text itself when no rule matches.
std::string dmvBodyCode(const std::string& bodyClass);
