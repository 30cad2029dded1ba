/*
 * Tests TVIN's VIN lookup against a LocalHttpServer that stands in for the decoding service. Each
 * test queues a canned answer, calls VinCheck, and checks the fields it filled, the request line
 * the server saw, or the exception it raised. answer() builds replies shaped like the service's.
 * The VinLookup fixture points the lookup at the local server with a fixed VIN. Table tests reset
 * fields to "OLD" before each case, so "OLD" afterwards means the field was left alone.
 */
#include "app/vin.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "platform/core/exception.h"
#include "platform/ini/ini_file.h"
#include "support/local_http_server.h"
#include "support/qt_app.h"

namespace vin_test {

namespace {

// An answer laid out as the service writes it: a header, then one record per variable.
// Values are given as they stand in the answer (quoted, or bare like null).
std::string answer(std::initializer_list<std::pair<const char*, const char*>> records) {
    // The header is fixed text; only the records inside Results vary from call to call.
    std::string s =
        "{\"Count\":136,\"Message\":\"Results returned successfully. NOTE: Any missing decoded "
        "values should be interpreted as NHTSA does not have data on the specific variable. "
        "Missing value should be NULL or blank.\",\"SearchCriteria\":\"VIN:x\",\"Results\":[";
    // VariableId counts up from 1, and a comma goes before every record but the first: two records
    // give [{...1},{...2}].
    int id = 1;
    for (const auto& [name, value] : records) {
        if (id > 1) s += ",";
        // The value is pasted in as given, so null stays bare while quoted values keep their
        // quotes.
        s += std::string("{\"Value\":") + value + ",\"ValueId\":\"\",\"Variable\":\"" + name +
             "\",\"VariableId\":" + std::to_string(id++) + "}";
    }
    return s + "]}";
}

class VinLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApp();
        // Each test gets a fresh server on a port of its own.
        vin.setHost(server.baseUrl());
        vin.Vin = "1FTFW1ET5DFC10312";
    }

    void serve(std::string body, int status = 200, int delayMs = 0) {
        server.setReply({status, std::move(body), delayMs});
    }

    // server is declared before vin, so it is constructed first and destroyed last.
    LocalHttpServer server;
    TVIN vin;
};

TEST_F(VinLookup, AnswerFillsTheNineValues) {
    serve(answer({{"Suggested VIN", "\"\""},
                  {"Error Code", "\"0\""},
                  {"Possible Values", "\"\""},
                  {"Make", "\"FORD\""},
                  {"Manufacturer Name", "\"FORD MOTOR COMPANY, USA\""},
                  {"Model", "\"F-150\""},
                  {"Model Year", "\"2013\""},
                  {"Plant City", "\"DEARBORN\""},
                  {"Body Class", "\"Pickup\""},
                  {"Displacement (CI)", "\"213.58310433156\""},
                  {"Plant Country", "\"UNITED STATES (USA)\""}}));
    // Valid starts at 1 so the test can see Error Code "0" bring it down to 0.
    vin.Valid = 1;
    vin.VinCheck();

    EXPECT_EQ(vin.ModYear, "2013");
    EXPECT_EQ(vin.Make, "FORD");
    EXPECT_EQ(vin.Model, "F-150");
    // The body class "Pickup" is upper-cased and mapped to the code PK.
    EXPECT_EQ(vin.Body, "PK");
    EXPECT_EQ(vin.Engine, "213.58310433156");
    EXPECT_EQ(vin.Plant, "DEARBORN");
    EXPECT_EQ(vin.Country, "UNITED STATES (USA)");  // the last record is read too
    EXPECT_EQ(vin.SVIN, "");
    EXPECT_EQ(vin.Valid, 0);
    EXPECT_EQ(vin.Message, "0");
    // The request goes to the local server, with the VIN as one path segment and the query
    // format=json.
    EXPECT_EQ(server.requestLines(),
              std::vector<std::string>{
                  "GET /api//vehicles/DecodeVin/1FTFW1ET5DFC10312?format=json HTTP/1.1"});
}

TEST_F(VinLookup, ScanRules) {
    struct Case {
        const char* what;
        std::string answer;
        // A pointer to a member names the field each case checks; it is read through vin.*c.field.
        std::string TVIN::*field;
        const char* expected;
    };
    // Each case sends one answer. For example, "F-150, Lariat" keeps only the text before the
    // comma, "F-150". Make and Model keep their first 10 characters, so "MERCEDES-BENZ" becomes
    // "MERCEDES-B". A body class with no code keeps 5 characters, so "CARGO VAN" becomes "CARGO".
    const Case cases[] = {
        {"no Results word: scanned from the start",
         "[{\"Value\":\"FORD\",\"Variable\":\"Make\",\"VariableId\":26}]", &TVIN::Make, "FORD"},
        {"bare null", answer({{"Make", "null"}}), &TVIN::Make, ""},
        {"quoted NULL", answer({{"Make", "\"NULL\""}}), &TVIN::Make, ""},
        {"null in mixed case", answer({{"Model", "\"nUlL\""}}), &TVIN::Model, ""},
        {"comma ends a value", answer({{"Model", "\"F-150, Lariat\""}}), &TVIN::Model, "F-150"},
        {"blank before the colon: no key",
         "{\"Results\":[{\"Value\" :\"FORD\",\"Variable\":\"Make\",\"VariableId\":26}]}",
         &TVIN::Make, "OLD"},
        {"later record of the same name wins",
         answer({{"Make", "\"FORD\""}, {"Make", "\"MERCURY\""}}), &TVIN::Make, "MERCURY"},
        {"case of the variable name counts", answer({{"make", "\"FORD\""}}), &TVIN::Make, "OLD"},
        {"quotes and backslashes removed, blanks kept", answer({{"Model", "\" 12\\\" X \""}}),
         &TVIN::Model, " 12 X "},
        {"control characters removed",
         answer({{"Make",
                  "\"FO\tR\x01"
                  "D\""}}),
         &TVIN::Make, "FORD"},
        {"UTF-8 to the table code page", answer({{"Make", "\"CITRO\xC3\x8BN\""}}), &TVIN::Make,
         "CITRO\xCBN"},
        {"make clipped to its column", answer({{"Make", "\"MERCEDES-BENZ\""}}), &TVIN::Make,
         "MERCEDES-B"},
        {"model clipped to its column", answer({{"Model", "\"Grand Caravan SXT\""}}), &TVIN::Model,
         "Grand Cara"},
        {"model year of four digits", answer({{"Model Year", "\"1999\""}}), &TVIN::ModYear, "1999"},
        {"model year of two digits", answer({{"Model Year", "\"99\""}}), &TVIN::ModYear, ""},
        {"model year with more", answer({{"Model Year", "\"2013; DROP\""}}), &TVIN::ModYear, ""},
        {"body class upper-cased and mapped", answer({{"Body Class", "\"Sedan/Saloon\""}}),
         &TVIN::Body, "SD"},
        {"body class without a code, clipped", answer({{"Body Class", "\"Cargo Van\""}}),
         &TVIN::Body, "CARGO"},
        {"suggested VIN", answer({{"Suggested VIN", "\"1FTFW1ET!DFC10312\""}}), &TVIN::SVIN,
         "1FTFW1ET!DFC10312"},
        {"answer without keys", "<html><body>Service Unavailable</body></html>", &TVIN::Make,
         "OLD"},
    };
    for (const Case& c : cases) {
        // All five fields are reset, so an expected "OLD" shows the answer did not touch that
        // field.
        vin.Make = vin.Model = vin.ModYear = vin.Body = vin.SVIN = "OLD";
        serve(c.answer);
        vin.VinCheck();
        EXPECT_EQ(vin.*c.field, c.expected) << c.what;
    }
}

TEST_F(VinLookup, ErrorCodeSetsValid) {
    struct Case {
        const char* code;  // nullptr: no Error Code record
        int before;
        int valid;
        const char* message;
    };
    // Valid becomes 0 only for codes "0" and "05". Any other code, an empty code or null sets it
    // to 1. Message takes the code's text, with null giving "". With no Error Code record, Valid
    // and Message keep their earlier values.
    const Case cases[] = {
        {"\"0\"", 1, 0, "0"},    {"\"05\"", 1, 0, "05"},  {"\"1\"", 0, 1, "1"},
        {"\"\"", 0, 1, ""},      {"null", 0, 1, ""},      {"\"14\"", 0, 1, "14"},
        {nullptr, 1, 1, "kept"}, {nullptr, 0, 0, "kept"},
    };
    for (const Case& c : cases) {
        vin.Valid = c.before;
        vin.Message = "kept";
        // Without a code, a Make record is sent, so the answer is still well formed.
        serve(c.code ? answer({{"Error Code", c.code}}) : answer({{"Make", "\"FORD\""}}));
        vin.VinCheck();
        EXPECT_EQ(vin.Valid, c.valid) << (c.code ? c.code : "none");
        EXPECT_EQ(vin.Message, c.message) << (c.code ? c.code : "none");
    }
}

TEST(VinBodyClass, OrderedRules) {
    // Cases test the exact text: "CARGP VAN" gives VAN while "CARGO VAN" is returned as is, and
    // "STREETCAR" gives STC while "STREETCAR / TROLLEY" passes through. Text with no rule, such as
    // "VANS" or "", comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"BUS", "BUS"},
        {"BUSES", "BUS"},
        {"CABRIOLET/CONVERTIBLE", "CV"},
        {"CARGP VAN", "VAN"},
        {"CARGO VAN", "CARGO VAN"},
        {"COUPE", "CP"},
        {"COUPE/2-DOOR", "COUPE/2-DOOR"},
        {"CROSSOVER UTILITY VEHICLE (CUV)", "CUV"},
        {"GLIDER", "GLD"},
        {"HATCHBACK/LIFTBACK/NOTCHBACK", "HB"},
        {"INCOMPLETE - CHASSIS CAB", "INC"},
        {"LOW SPEED VEHICLE (LSV)", "LSV"},
        {"MINIVAN", "VAN"},
        {"MOTORCYCLE - SCOOTER", "MC"},
        {"MOTORHOME", "MH"},
        {"PICKUP", "PK"},
        {"RACING CAR", "RC"},
        {"RECREATIONAL OFF-HIGHWAY VEHICLES (ROV)", "ROV"},
        {"ROADSTER", "RD"},
        {"SEDAN/SALOON", "SD"},
        {"SNOWMOBILE", "SB"},
        {"SPORT UTILITY VEHICLE (SUV)/MULTI-PURPOSE VEHICLE (MPV)", "UT"},
        {"STEP VAN", "VAN"},
        {"STREETCAR / TROLLEY", "STREETCAR / TROLLEY"},
        {"STREETCAR", "STC"},
        {"TRAILER", "TR"},
        {"TRUCK-TRACTOR", "TRK"},
        {"VAN", "VAN"},
        {"VANS", "VANS"},
        {"WAGON", "WGN"},
        {"", ""},
        {"sedan", "sedan"},  // the lookup upper-cases before mapping
    };
    for (const auto& [body, code] : cases) EXPECT_EQ(dmvBodyCode(body), code) << body;
}

TEST_F(VinLookup, VinIsOnePathSegment) {
    serve(answer({{"Make", "\"FORD\""}}));
    // Blanks, '/', '?' and '#' are percent-encoded ("/" becomes %2F, a blank %20), so the VIN
    // stays one path segment with no query or fragment.
    vin.Vin = " 1FT 12/../?x#";
    vin.VinCheck();
    EXPECT_EQ(server.requestLines(),
              std::vector<std::string>{"GET /api//vehicles/DecodeVin/"
                                       "%201FT%2012%2F..%2F%3Fx%23?format=json HTTP/1.1"});
}

TEST(VinHost, FromTheSettingsFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("CLAIMDESK.INI").toStdString();
    TVIN vin;
    vin.Vin = "1FTFW1ET5DFC10312";
    vin.setHost("elsewhere");
    // With no settings file, the host falls back to the public service and replaces "elsewhere".
    vin.readSettings(TIniFile(path));  // no file: the public service
    EXPECT_EQ(vin.requestUrl(),
              "https://vpic.nhtsa.dot.gov/api//vehicles/DecodeVin/1FTFW1ET5DFC10312?format=json");

    // A [vin] host entry is read, and the URL is built with https in front of it.
    std::ofstream(path) << "[Database]\nDrive=C\n[vin]\nhost=vin.example.test/\n";
    vin.readSettings(TIniFile(path));
    EXPECT_EQ(vin.requestUrl(),
              "https://vin.example.test/api//vehicles/DecodeVin/1FTFW1ET5DFC10312?format=json");
}

TEST_F(VinLookup, FailuresRaiseCannotOpenUrlAndChangeNothing) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    // The full answer sets both Make and Valid, so finding them still "OLD" and 1 shows that
    // nothing from a refused answer was used.
    const std::string full = answer({{"Make", "\"FORD\""}, {"Error Code", "\"0\""}});
    // Each answer that reaches this client is refused for its own reason, well before its
    // time-out: a long one, so that a loaded machine cannot make a time-out pass for it. Only the
    // slow server meets a short time-out, long before its answer would come.
    constexpr int kLong = TVIN::kDefaultTimeoutMs, kShort = 400;
    struct Case {
        const char* what;
        int status;
        std::string body;
        int delayMs;
        int timeoutMs;
        bool down;
    };
    // The oversize case adds kMaxAnswerBytes blanks to the full answer, so it exceeds the limit by
    // the full answer's length.
    const Case cases[] = {
        {"server down", 200, full, 0, kLong, true},
        {"server error", 500, full, 0, kLong, false},
        {"not found", 404, full, 0, kLong, false},
        {"slower than the time-out", 200, full, 60000, kShort, false},
        {"larger than 1 MiB", 200, full + std::string(TVIN::kMaxAnswerBytes, ' '), 0, kLong, false},
    };
    for (const Case& c : cases) {
        if (c.down)
            vin.setHost("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()));
        else
            vin.setHost(server.baseUrl());
        serve(c.body, c.status, c.delayMs);
        vin.setTimeoutMs(c.timeoutMs);
        vin.Make = "OLD";
        vin.Valid = 1;
        // The count is taken before the call, so each case checks exactly its own request.
        const size_t asked = server.requestLines().size();
        const auto start = Clock::now();
        try {
            vin.VinCheck();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const Exception& e) {
            // The expected message is built from requestUrl(), so it names the host this case
            // used.
            EXPECT_EQ(e.Message(), "Cannot open URL " + vin.requestUrl()) << c.what;
        }
        const auto took = Clock::now() - start;
        EXPECT_EQ(vin.Make, "OLD") << c.what;
        EXPECT_EQ(vin.Valid, 1) << c.what;
        // The request reached the local server, except where nothing listens.
        EXPECT_EQ(server.requestLines().size(), asked + (c.down ? 0 : 1)) << c.what;
        if (c.timeoutMs == kShort) {
            // Waited for the time-out (a coarse timer may end a little early), not the answer.
            EXPECT_GE(took, milliseconds(kShort / 2)) << c.what;
            EXPECT_LT(took, milliseconds(c.delayMs)) << c.what;
        } else {
            // Without the short time-out, the failure must come sooner than the long time-out,
            // showing the answer itself was refused.
            EXPECT_LT(took, milliseconds(c.timeoutMs)) << c.what;
        }
    }

    // An answer of exactly the limit is read, and an empty one changes nothing.
    vin.setTimeoutMs(kLong);
    std::string limit = full;
    // Padding the full answer with blanks to exactly kMaxAnswerBytes keeps it within the limit, so
    // it is read: Make becomes FORD and Valid becomes 0.
    limit.resize(TVIN::kMaxAnswerBytes, ' ');
    serve(limit);
    vin.VinCheck();
    EXPECT_EQ(vin.Make, "FORD");
    EXPECT_EQ(vin.Valid, 0);
    // An empty body leaves Make at "OLD" and raises nothing.
    serve("");
    vin.Make = "OLD";
    vin.VinCheck();
    EXPECT_EQ(vin.Make, "OLD");
}

}  // namespace

}  // namespace vin_test
