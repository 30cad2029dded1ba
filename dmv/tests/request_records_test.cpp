/*
 * Checks the records written to request vehicle inquiries. It covers the fixed-width SRS request
 * record and RR line, the longer data-link line with its account head, reading the data-link
 * account from the settings file, and which orders each layout requests. Expected records are
 * built with `at`, which places texts at 1-based columns in a run of blanks, so a field in the
 * wrong column or cut to the wrong width shows as a byte difference.
 */
#include "dmv/request_records.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/tests/support/scratch_dir.h"

namespace request_records_test {

namespace {

// `width` blanks with each text placed from its column (counted from 1).
std::string at(std::initializer_list<std::pair<int, std::string>> fields, size_t width) {
    std::string line(width, ' ');
    // Column 1 is index 0. string::replace clamps its count at the end, so text running past
    // `width` lengthens the line rather than being cut.
    for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
    return line;
}

const std::string kVin = "1HGCM82633A004352";

// The defaults are a plate request for order 1001 from customer ACME; Color "REF 77" appears at
// column 42 of data-link lines.
RequestOrder order(const std::string& hold, const std::string& lic = "7ABC123",
                   const std::string& vin = kVin, int number = 1001,
                   const std::string& customer = "ACME") {
    RequestOrder o;
    o.Order = number;
    o.Hold = hold;
    o.Lic = lic;
    o.Vin = vin;
    o.Customer = customer;
    o.Color = "REF 77";
    return o;
}

struct RecordCase {
    const char* what;
    RequestOrder order;
    // cst and name feed only the SRS record; user feeds only the RR line.
    std::string cst, name;  // SRS
    std::string user;       // RR
    std::string srs, rr;
};

TEST(RequestRecords, SrsAndRrRecordsByteForByte) {
    const std::string crlf = "\r\n";
    // The SRS company code is at column 57, the order number one column after it, and the trimmed
    // name follows the number, cut at column 80. A ten-byte code therefore moves the number to 68
    // and leaves "ACME T" for the name. In RR lines the key (P plus plate, or V plus VIN) is at 1,
    // the number at 21, and the customer at 28, cut to 8 after dropping *&'. The user is at 36,
    // cut to 10, and "99" is at 46 on a 56-byte line. Numbers are cut to six digits: 1234567 gives
    // 123456.
    const RecordCase cases[] = {
        {"plate request", order("SL"), "ABC", "ACME TOWING", "CLERK",
         at({{1, "      1"}, {15, "7ABC123"}, {57, "ABC"}, {61, "1001"}, {68, "ACME TOWING"}}, 80),
         at({{1, "P7ABC123"}, {21, "1001"}, {28, "ACME"}, {36, "CLERK"}, {46, "99"}}, 56) + crlf},
        {"VIN request, a VIN longer than 17", order("SV", "7ABC123", kVin + "XYZ"), "ABC",
         "  ACME TOWING  ", "CLERK",
         at({{1, "      1"}, {14, "V"}, {22, kVin}, {57, "ABC"}, {61, "1001"}, {68, "ACME TOWING"}},
            80),
         at({{1, "V" + kVin}, {21, "1001"}, {28, "ACME"}, {36, "CLERK"}, {46, "99"}}, 56) + crlf},
        {"boat: both keys in SRS, the plate alone in RR", order("SB"), "ABC", "ACME", "CLERK",
         at({{1, "      1"}, {15, "7ABC123"}, {22, kVin}, {57, "ABC"}, {61, "1001"}, {68, "ACME"}},
            80),
         at({{1, "P7ABC123"}, {21, "1001"}, {28, "ACME"}, {36, "CLERK"}, {46, "99"}}, 56) + crlf},
        {"company code of ten: the name cut at column 80", order("SL"), "ABCDEFGHIJ", "ACME TOWING",
         "CLERK",
         at({{1, "      1"}, {15, "7ABC123"}, {57, "ABCDEFGHIJ"}, {68, "1001"}, {75, "ACME T"}},
            80),
         at({{1, "P7ABC123"}, {21, "1001"}, {28, "ACME"}, {36, "CLERK"}, {46, "99"}}, 56) + crlf},
        {"a name longer than the record", order("SL"), "ABC", "NORTHERN CALIFORNIA TOWING", "CLERK",
         at({{1, "      1"}, {15, "7ABC123"}, {57, "ABC"}, {61, "1001"}, {68, "NORTHERN CALI"}},
            80),
         at({{1, "P7ABC123"}, {21, "1001"}, {28, "ACME"}, {36, "CLERK"}, {46, "99"}}, 56) + crlf},
        {"seven-digit order number, a long user name", order("SL", "7ABC123", kVin, 1234567), "ABC",
         "ACME", "SUPERVISOR1234",
         at({{1, "      1"}, {15, "7ABC123"}, {57, "ABC"}, {61, "123456"}, {68, "ACME"}}, 80),
         at({{1, "P7ABC123"}, {21, "123456"}, {28, "ACME"}, {36, "SUPERVISOR"}, {46, "99"}}, 56) +
             crlf},
        {"*&' left out of the customer code, which is then cut to 8",
         order("SL", "7ABC123", kVin, 1001, "A*&B'CDEFGHI"), "ABC", "ACME", "CLERK",
         at({{1, "      1"}, {15, "7ABC123"}, {57, "ABC"}, {61, "1001"}, {68, "ACME"}}, 80),
         at({{1, "P7ABC123"}, {21, "1001"}, {28, "ABCDEFGH"}, {36, "CLERK"}, {46, "99"}}, 56) +
             crlf},
        {"line breaks and tabs become blanks, bytes above 127 stay",
         order("SL", "7A\tC123", kVin, 1001, "CAF\xC9\r\n"), "ABC", "CAF\xC9\r\nTOWING", "CL\nERK",
         at({{1, "      1"}, {15, "7A C123"}, {57, "ABC"}, {61, "1001"}, {68, "CAF\xC9  TOWING"}},
            80),
         at({{1, "P7A C123"}, {21, "1001"}, {28, "CAF\xC9  "}, {36, "CL ERK"}, {46, "99"}}, 56) +
             crlf},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(srsRequestRecord(c.order, c.cst, c.name), c.srs);
        EXPECT_EQ(rrInquiryLine(c.order, c.user), c.rr);
    }
}

TEST(RequestRecords, DataLinkLinesByteForByte) {
    const DataLinkCredentials account{"12345", "CLERKS", "PASSWORD"};
    // The head is the client number, the trimmed customer, the user padded to 10, the password
    // padded to 16, and "VR".
    const std::string head = "12345ACMECLERKS    PASSWORD        VR";
    // A VIN request uses "VNLN" and puts the VIN at column 80, cut to 30 bytes. A boat uses "LPLN"
    // and puts the plate at 97. The two layouts differ in line length (226 against 213).
    EXPECT_EQ(
        dataLinkInquiryLine(order("SV", "7ABC123", kVin + "ABCDEFGHIJKLMNOP"), account),
        at({{1, head + "VNLN"}, {42, "REF 77"}, {80, kVin + "ABCDEFGHIJKLM"}, {117, "V"}}, 226) +
            "\r\n");
    EXPECT_EQ(dataLinkInquiryLine(order("SB", "7ABC123", kVin, 1001, "  ACME "), account),
              at({{1, head + "LPLN"}, {42, "REF 77"}, {97, "7ABC123"}, {104, "A"}}, 213) + "\r\n");
}

TEST(RequestRecords, DataLinkAccountComesFromTheSettingsOnly) {
    ScratchDir scratch;
    const std::string ini = scratch.file("Claimdesk.INI");
    // A missing settings file gives an incomplete account.
    EXPECT_FALSE(readDataLinkCredentials(ini).complete());
    std::ofstream(ini) << "[DataLink]\r\nClientNumber=12345\r\nUser=CLERKS\r\nPassword=SECRET\r\n";
    const DataLinkCredentials read = readDataLinkCredentials(ini);
    EXPECT_EQ(read.ClientNumber + "|" + read.User + "|" + read.Password, "12345|CLERKS|SECRET");
    EXPECT_TRUE(read.complete());
    // complete() needs a five-digit client number (four digits, or a letter, fails), a nonempty
    // user no longer than ten (eleven fails) and a nonempty password no longer than sixteen
    // (seventeen fails).
    for (const DataLinkCredentials& bad :
         {DataLinkCredentials{"1234", "U", "P"}, DataLinkCredentials{"1234X", "U", "P"},
          DataLinkCredentials{"12345", "", "P"}, DataLinkCredentials{"12345", "U", ""},
          DataLinkCredentials{"12345", "ELEVENCHARS", "P"},
          DataLinkCredentials{"12345", "U", std::string(17, 'P')}})
        EXPECT_FALSE(bad.complete()) << bad.ClientNumber << "|" << bad.User;
}

struct QualifyCase {
    const char* what;
    RequestOrder order;
    bool srs, rr, dataLink;
};

// Takes the order by value, so each case changes its own copy and `base` stays as it is.
RequestOrder with(RequestOrder o, const std::function<void(RequestOrder&)>& change) {
    change(o);
    return o;
}

TEST(RequestRecords, WhichOrdersEachWriterRequests) {
    const RequestOrder base = order("SL");
    std::vector<QualifyCase> cases;
    // Holds SL, VL, LL, TL and NL are requested by all three layouts; the holds in the next list,
    // including an empty one, by none.
    for (const char* hold : {"SL", "VL", "LL", "TL", "NL"})
        cases.push_back({hold, order(hold), true, true, true});
    for (const char* hold : {"RL", "CL", "HL", "AL", "CB", ""})
        cases.push_back({hold, order(hold), false, false, false});
    // A printed Form1 or an answered ReqNo stops only the RR line; an all-blank ReqNo counts as
    // unanswered. Any Request date stops all three, but 0.5 lies on the zero date 12/30/1899 and
    // counts as never requested. A blank plate or empty VIN stops a request keyed on it. A boat
    // without a plate still gets its SRS record, and a boat without a VIN gets all three.
    const QualifyCase more[] = {
        {"printed", with(base, [](auto& o) { o.Form1 = true; }), true, false, true},
        {"answered", with(base, [](auto& o) { o.ReqNo = "13000001"; }), true, false, true},
        {"blank control number", with(base, [](auto& o) { o.ReqNo = "   "; }), true, true, true},
        {"requested", with(base, [](auto& o) { o.Request = dates::EncodeDate(2026, 12, 1); }),
         false, false, false},
        {"requested on 12/30/1899", with(base, [](auto& o) { o.Request = 0.5; }), true, true, true},
        {"plate request without a plate", order("SL", "  "), false, false, false},
        {"VIN request without a VIN", order("SV", "7ABC123", ""), false, false, false},
        {"boat without a plate", order("SB", ""), true, false, false},
        {"boat without a VIN", order("SB", "7ABC123", ""), true, true, true},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const QualifyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(requestQualifies(RequestLayout::Srs, c.order), c.srs);
        EXPECT_EQ(requestQualifies(RequestLayout::Rr, c.order), c.rr);
        EXPECT_EQ(requestQualifies(RequestLayout::DataLink, c.order), c.dataLink);
    }
}

}  // namespace

}  // namespace request_records_test
