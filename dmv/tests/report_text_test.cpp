/*
 * Checks the text report built from stored DMV answers. It covers the full layout of a golden
 * record, the byte-for-byte pass-through of the KSR layout, how short or oddly broken records are
 * cut, the continuation text of each status code under both readers, and the status-code table and
 * date helpers. Records are built with shared helpers (goldenRecord, recordLine, crlf, pad), so
 * each expected CR LF text is compared exactly and any shift of a column shows as a difference.
 */
#include <gtest/gtest.h>

#include "data/ksr.h"
#include "dmv/dmv_report_text.h"
#include "dmv/ksr_status.h"
#include "support/dmv_test_records.h"

namespace report_text_test {

namespace {

// The registered owner line is printed again before each legal owner block, so the golden text
// holds it twice.
const std::string kRegOwner =
    "RO: JANE Q DOE, 123 MAIN ST, APT 4, BLDG C,  FRESNO CC: 10 ZIP: 93721";

TEST(DmvReportText, GoldenRecordByteForByte) {
    TKsr ksr;
    ksr.Data = goldenRecord();
    // D_Lines 1 selects the DMV record layout; the test later shows that 0 gives the same text.
    ksr.D_Lines = 1;
    const std::string expected = crlf({
        "CNTL#: A12345 ASOF: 03/15/24 LIC#: 7ABC123 VIN#: " + pad(kGoldenVin, 20) +
            " MAKE: HON YR: 03 REFR:1001   ",
        "",
        "YR: 03 MAKE: HONDA        BTM: SEDAN 4D     LIC#: 7ABC123 VIN#: " + pad(kGoldenVin, 30),
        "EXP: 06/30/25 OCID: 03/10/23 RCID: 02/15/23 SOLD: 03/01/23 CLAS: AU",
        "TYPE: 11 FEE : 0123 BODY: A",
        " POWR:  G AXLE: 2 WGHT: 03500",
        "VSSL: CF1234A",
        "ENG#: ENG998877                     ",
        "",
        kRegOwner,
        "",
        "LO: FIRST CREDIT UNION, LOAN DEPT, PO BOX 55, SACRAMENTO ZIP: 95814",
        "",
        "RECORD STATUS:",
        "05 01/01/24 VLT-STOP CORRESPONDENCE **WARNING THIS MUST BE CLEARED BEFORE LIEN SALE "
        "CAN BE STARTED**",
        "06 02/02/24 DOJ-STOP: DOJ STOLEN",
        "",
        kRegOwner,
        "",
        "LO: WESTERN BANK, RENO ZIP: 89501",
        "",
        "RECORD STATUS:",
        "28 03/03/24 SALAVAGE CERTIFICATE 03/03/24 SALVAGE TITLE ISSUED 01 ",
        "",
        "RELEASE OF INTEREST ON FILE",
        "DMV DT: 05/05/22 SOLD: 04/04/22 BOB SMITH, 9 OAK AVE, CLOVIS",
        "DMV DT: 01/01/21 SOLD: 12/31/20 ACME AUTO SALES, 77 FIRST ST, MADERA",
        "RECORD ON FILE                                    03/15/24",
        "",
        "YR: 99 MAKE: FORD         BTM: PICKUP       LIC#: OLDPLT1 VIN#: " + pad("OLDVIN", 30),
        "EXP: 01/01/99 OCID: 04/04/96 RCID: 03/03/97 SOLD: 02/02/98 CLAS: TK",
        "TYPE: 12 FEE : 0050 BODY: B",
        "",
        "END.",
    });
    // GetReportText both returns the report and stores it in ksr.ReportText, so both are checked.
    EXPECT_EQ(GetReportText(ksr), expected);
    EXPECT_EQ(ksr.ReportText, expected);
    // D_Lines 0 is the same layout.
    ksr.D_Lines = 0;
    EXPECT_EQ(GetReportText(ksr), expected);
}

TEST(DmvReportText, KsrReportLayoutPassesThroughByteForByte) {
    TKsr ksr;
    // Curly-quote bytes, a CR LF, a lone CR, a lone LF, trailing blanks and a control byte: any
    // conversion of line ends, trimming or byte translation would break the equality.
    ksr.Data = "\x93QUOTED\x94\r\nLINE\rCR ONLY\nLF ONLY   \x01";
    // Negative D_Lines pass Data through as it is; the "stale" ReportText shows the stored copy is
    // overwritten, not kept.
    for (int dLines : {-1, -2}) {
        ksr.ReportText = "stale";
        ksr.D_Lines = dLines;
        EXPECT_EQ(GetReportText(ksr), ksr.Data);
        EXPECT_EQ(ksr.ReportText, ksr.Data);
    }
}

struct SmallRecord {
    const char* what;
    std::string data;
    std::string expected;
};

TEST(DmvReportText, SmallRecordsBreaksAndShortLines) {
    // The IR line carries the as-of date at column 15, read as MMDDYY, so "010224" prints as
    // 01/02/24, and the plate at column 22.
    const std::string ir = recordLine("C00001", "IR", {{15, "010224"}, {22, "5XYZ789"}});
    const std::string header = "CNTL#: C00001 ASOF: 01/02/24 LIC#: 5XYZ789 VIN#: " + pad("", 20) +
                               " MAKE:     YR:    REFR:       ";
    const std::string a2 = recordLine("C00001", "A2", {{9, "SAM ROE"}, {69, "OAKLAND"}});
    const std::string d1 = recordLine("C00001", "D1", {{17, "BANK ONE"}});
    const std::string d2 = recordLine("C00001", "D2", {{9, "1 BANK PLAZA"}, {79, "94607"}});
    const std::string b1 = recordLine("C00001", "B1", {{17, "3"}, {18, "01000"}, {23, "D"}});
    // Every report ends with a blank line and "END.", even for empty data.
    const std::string end = "\r\n\r\nEND.\r\n";
    // A second IR line adds no header, and owner lines need a D2 record. CR, LF and CR LF all end
    // a record. Short fields shrink rather than pad: cutting the header to 28 bytes plus "123"
    // gives VIN "123" and empty MAKE, YR and REFR. "0102" prints as "01/02/". In the release line,
    // "2205" read as YYMMDD gives "05//22". An unknown kind prints the text after the eight-byte
    // prefix followed by an empty date.
    const SmallRecord cases[] = {
        {"empty data", "", "\r\nEND.\r\n"},
        {"one header line", ir, header + end},
        {"a second header adds nothing", ir + "\r\n" + ir, header + end},
        {"no D2: no owner lines", crlf({ir, a2, d1}), header + end},
        {"CR LF", crlf({ir, a2, d2}),
         header + "\r\n\r\nRO: SAM ROE,  OAKLAND CC:  ZIP: \r\n\r\nLEGAL OWNER SAME AS REG OWNER" +
             end},
        {"CR", ir + "\r" + a2 + "\r" + d2,
         header + "\r\n\r\nRO: SAM ROE,  OAKLAND CC:  ZIP: \r\n\r\nLEGAL OWNER SAME AS REG OWNER" +
             end},
        {"LF", ir + "\n" + a2 + "\n" + d2 + "\n",
         header + "\r\n\r\nRO: SAM ROE,  OAKLAND CC:  ZIP: \r\n\r\nLEGAL OWNER SAME AS REG OWNER" +
             end},
        {"short header", ir.substr(0, 28) + "123",
         "CNTL#: C00001 ASOF: 01/02/24 LIC#: 5XYZ789 VIN#: 123 MAKE:  YR:  REFR:" + end},
        {"short dates", "C00001IR      0102",
         "CNTL#: C00001 ASOF: 01/02/ LIC#:  VIN#:  MAKE:  YR:  REFR:" + end},
        {"vessel and engine columns beyond the line",
         b1.substr(0, 99) + "\r\n" + recordLine("C00001", "C1", {{30, "X"}}),
         " POWR:  D AXLE: 3 WGHT: 01000" + end},
        {"short status line", "C00001E1        05240101",
         "\r\nRECORD STATUS:\r\n05 01/01/24 VLT-STOP " + end},
        {"short release and message", "C00001J1        2205\r\nC00001XX  HELLO",
         "\r\nRELEASE OF INTEREST ON FILE\r\nDMV DT: 05//22 SOLD: // , , \r\n  HELLO //" + end},
    };
    // The case label is streamed into the failure message, so a failing entry names its case.
    for (const SmallRecord& c : cases) EXPECT_EQ(formatDmvRecord(c.data), c.expected) << c.what;
}

// One status line to build: the code and sub-code, extra fields at 1-based columns, which reader
// formats it, and the text expected.
struct StatusCase {
    std::string code, sub;
    std::vector<std::pair<int, std::string_view>> fields;
    StatusReader reader;
    std::string expected;
};

TEST(DmvReportText, StatusContinuations) {
    using enum StatusReader;
    // Every line gets the date "240115", read as YYMMDD, so each expected text starts with the
    // code and "01/15/24 ".
    const std::string date = "01/15/24 ";
    const StatusCase cases[] = {
        {"02", "", {{28, "7XYZ999"}}, Report, "02 " + date + "SUBPLATE: 7XYZ999"},
        {"31",
         "",
         {{28, "7XYZ999"}},
         Report,
         "31 " + date + "UPDATED SUBPLATE/REREG RECORD: 7XYZ999"},
        {"03", "AB", {}, Report, "03 " + date + "SURRENDER OF TITLE: AB"},
        {"05", "62", {}, Report, "05 " + date + "VLT-STOP REG REVOKED.  2ND DC LETTER"},
        {"05", "86", {}, Report, "05 " + date + "VLT-STOP REGISTARTION COMPLIANCE STOP"},
        {"05", "99", {}, Report, "05 " + date + "VLT-STOP "},
        {"06", "A ", {}, Report, "06 " + date + "DOJ-STOP: ARMED/DANGEROUS"},
        {"06", "X ", {}, Report, "06 " + date + "DOJ-STOP: "},
        {"19",
         "02",
         {{29, "NEW ADDRESS ON FILE"}},
         Report,
         "19 " + date + "POTENTIAL RENEWAL EXTRACTED: ADDRESS CHANGE - " +
             pad("NEW ADDRESS ON FILE", 40)},
        {"20",
         "",
         {{27, "RD"}, {29, "231231"}},
         Report,
         "20 " + date + "UNCLAIMED REGISTRATION ITEM: RC LETTER OWNER DECEASED 12/31/23"},
        {"20",
         "",
         {{27, "ZZ"}, {29, "231231"}},
         Report,
         "20 " + date + "UNCLAIMED REGISTRATION ITEM:  12/31/23"},
        {"46", "01", {{28, "00"}}, Report, "46 " + date + "VEHICLE INPECTION EXEMPTION: GENERIC"},
        {"46", "00", {}, Report, "46 " + date + "VEHICLE INPECTION EXEMPTION: "},
        {"46",
         "04",
         {{111, "250101"}},
         Report,
         "46 " + date + "VEHICLE INPECTION EXEMPTION: SMOG DUE 01/01/25"},
        {"46",
         "09",
         {},
         Report,
         "46 " + date + "VEHICLE INPECTION EXEMPTION: EXPIRED ELECTRONIC SMOG CERTIFICATE"},
        {"49", "07", {}, Report, "49 " + date + "VEHICLE PRIOR HISTORY: ORIGANAL POLICE"},
        {"49", "11", {}, Report, "49 " + date + "VEHICLE PRIOR HISTORY: "},
        {"55", "", {{26, "00012500"}}, Report, "55 " + date + "VEHICLE VALUE: 00012500"},
        {"60",
         "02",
         {},
         Report,
         "60 " + date + "EMPLOYER FINANCIAL RESPONSIBILITY: FR PROOF ON FILE"},
        {"61", "02", {}, Report, "61 " + date + "LIEN SALES: LIEN SALE AUTORIZED"},
        {"62",
         "06",
         {},
         Report,
         "62 " + date + "REGISTRATION DEFERRED: UNRECOVERED STOLEN VEHICLE"},
        {"64",
         "",
         {{27, "C/O CONFIDENTIAL"}, {81, "SACRAMENTO"}, {96, "95814"}},
         Report,
         "64 " + date + "CONFIDENTIAL ADDRESS: " + pad("C/O CONFIDENTIAL", 30) +
             "SACRAMENTO    95814"},
        {"78", " 1", {}, Report, "78 " + date + ": EXPORTED PERMANENTLY"},
        {"78", "1 ", {}, Report, "78 " + date + ": "},
        {"81", " 4", {}, Report, "81 " + date + ": NONREPAIRABLE VEHICLE RETENTION"},
        {"80", " 2", {}, Report, "80 " + date + ": RANDOM SELECTION"},
        {"77",
         "AB",
         {{27, " SOME TEXT "}, {109, "CD"}},
         Report,
         "77 " + date + "NON RESIDENT SERVICE FEE DUE 01/15/24 SOME TEXT AB CD"},
        {"93", "", {{27, "TEXT"}}, Report, "93 " + date + " 01/15/24 TEXT  "},
        // The decoder's own forms.
        {"19",
         "03",
         {{29, "IGNORED"}, {55, "DELINQUENT"}},
         Decoder,
         "19 " + date + "D: NOTICE OF DELINQUENT REGISTRATION - " + pad("DELINQUENT", 40)},
        {"19",
         "77",
         {{55, "LATE"}},
         Decoder,
         "19 " + date + "D: UNDINED CODE  - " + pad("LATE", 40)},
        {"46", "00", {{28, "11"}}, Decoder, "46 " + date + "D: GENERIC"},
        {"46", "01", {{28, "00"}}, Decoder, "46 " + date + "D: PERMANENTLY EXEMPT"},
        {"77", "AB", {{27, "TEXT"}, {109, "CD"}}, Decoder, "77 " + date + "D AB TEXT AB CD"},
        {"81", " 3", {}, Decoder, "81 " + date + "D: OWNER DECLARED"},
    };
    for (const StatusCase& c : cases) {
        // The fields are placed first; code, date and sub-code then overwrite 0-based offsets 16,
        // 18 and 106. These match columns 17, 19 and 107 in the 1-based field list used below.
        std::string line = recordLine("S00001", "E1", c.fields);
        line.replace(16, 2, c.code);
        line.replace(18, 6, "240115");
        // Only c.sub.size() bytes are replaced, so an empty sub-code leaves the line's own blanks
        // at that spot.
        line.replace(106, c.sub.size(), c.sub);
        // The Report reader gets the table's description. The Decoder gets a bare "D", so its
        // expected texts show where the description lands.
        const std::string description =
            c.reader == Report ? StatusCodeText(c.code) : std::string("D");
        EXPECT_EQ(statusLine(line, description, c.reader), c.expected) << c.code << " " << c.sub;
    }

    // The notice of an unknown kind shows the whole line.
    std::string line =
        recordLine("S00001", "E1", {{17, "19"}, {19, "240115"}, {29, "X"}, {107, "42"}});
    // Sub-code "42" is not a known kind for code 19, so the text embeds the whole raw line between
    // "UNDINED CODE " and the padded field.
    EXPECT_EQ(
        statusLine(line, StatusCodeText("19"), Report),
        "19 " + date + "POTENTIAL RENEWAL EXTRACTED: UNDINED CODE " + line + " - " + pad("X", 40));
}

TEST(DmvReportText, StatusCodesAndDates) {
    // The table holds 78 entries, and entry i carries code i as two digits ("00" to "77").
    ASSERT_EQ(KsrStatusCodes.size(), 78u);
    for (size_t i = 0; i < KsrStatusCodes.size(); ++i) {
        const std::string code = (i < 10 ? "0" : "") + std::to_string(i);
        EXPECT_EQ(KsrStatusCodes[i].code, code);
    }
    EXPECT_EQ(StatusCodeText("10"), "NOTICE OF RELEASE OF LIABLILITY");
    // "78" is past the table's end and "5" is not two digits, so both look up an empty
    // description.
    EXPECT_EQ(StatusCodeText("78"), "");
    EXPECT_EQ(StatusCodeText("5"), "");
    EXPECT_EQ(YymmddToText("240115"), "01/15/24");
    EXPECT_EQ(MmddyyToText("011524"), "01/15/24");
    // Missing parts stay empty but keep their slashes: "2401" gives month 01, no day and year 24,
    // printed "01//24"; empty input gives "//".
    EXPECT_EQ(YymmddToText("2401"), "01//24");
    EXPECT_EQ(MmddyyToText(""), "//");
}

}  // namespace

}  // namespace report_text_test
