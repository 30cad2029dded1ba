#pragma once

#include <string>
#include <string_view>
#include <vector>

// The DMV record layout of the SRS vendor's registration records, kept once for every reader
// (the answer merge, the report text and the decoder). A record is a sequence of lines of at
// most 132 columns; columns count from 1 and are bytes of the tables' single-byte text.
// Columns 1-6 of every line hold the control number, 7-8 the record code.
namespace dmvrec {

// Columns first to last of a line, both counted from 1.
struct Columns {
    int first;
    int last;
};

// The bytes of those columns; short or empty where the line ends before them.
std::string take(std::string_view line, Columns c);
// One column as a text of one byte, empty past the end of the line.
std::string take(std::string_view line, int column);

// Whether the byte is a control byte (0-31, 127).
bool isControl(char c);
// The text with every control byte made a blank; bytes above 127 stay.
std::string blankControls(std::string_view text);

// The lines of a stored text or an answer file, split at CR LF, CR or LF alike; a break at the
// very end starts no further line. Other control bytes in a line become blanks, so a NUL or a
// TAB never cuts or widens a field.
std::vector<std::string> splitLines(std::string_view text);
// The same lines with their bytes as they stand.
std::vector<std::string> splitRawLines(std::string_view text);

constexpr int kLineWidth = 132;
constexpr Columns kControl{1, 6};
constexpr Columns kCode{7, 8};

// Record codes.
constexpr std::string_view kHeader = "IR", kVehicle = "A1", kRegOwner = "A2", kWeight = "B1",
                           kEngine = "C1", kLegalOwner = "D1", kLegalAddress = "D2", kStatus = "E1",
                           kRelease = "J1", kMessage = "XX";

// "IR" header of an answer.
namespace ir {
constexpr Columns AsOf{15, 20};  // MMDDYY
constexpr Columns Plate{22, 28};
constexpr Columns Vin{29, 48};
constexpr Columns Year{59, 60};
constexpr Columns Make{61, 63};
constexpr Columns Reference{67, 73};  // the order number sent, blank-padded
}  // namespace ir

// "A1" vehicle and registration; registered owner's county and zip.
namespace a1 {
constexpr Columns Plate{9, 15};
constexpr int Body = 16;
constexpr Columns RegType{17, 18};
constexpr Columns VehClass{19, 20};
constexpr Columns Expiry{24, 29};  // YYMMDD
constexpr Columns County{32, 33};  // "60": the merge's shifted owner address
constexpr Columns Zip{34, 38};
constexpr Columns Sold{39, 44};  // YYMMDD
constexpr Columns Fee{45, 48};
constexpr Columns Year{49, 50};
constexpr Columns Rcid{57, 62};  // YYMMDD
constexpr Columns Ocid{65, 70};  // YYMMDD
constexpr Columns Vin{79, 108};
constexpr Columns MergeVin{79, 95};
constexpr Columns BodyType{109, 120};
constexpr Columns MergeBody{109, 110};
constexpr Columns Make{121, 132};
constexpr Columns MergeMake{121, 125};
}  // namespace a1

// "A2" registered owner.
namespace a2 {
constexpr Columns Name{9, 38}, Name2{39, 68}, City{69, 98};
}

// "B1" weight data, registered owner's address lines 1 and 2, vessel number.
namespace b1 {
constexpr int Axles = 17;
constexpr Columns Weight{18, 22};
constexpr int Power = 23;
constexpr Columns Address1{33, 62}, Address2{63, 92};
constexpr Columns Vessel{100, 106};
}  // namespace b1

// "C1" engine number (present when its first seven columns are not all blank), address line 3.
namespace c1 {
constexpr Columns Engine{23, 52}, EngineStart{23, 29}, Address3{59, 88};
}

// "D1" legal owner; with the "6" address form of "D2" the city columns hold the state.
namespace d1 {
constexpr Columns Name{17, 46}, Name2{47, 76}, City{77, 106};
}

// "D2" legal owner's address; form "6": address line 1 holds the city.
namespace d2 {
constexpr Columns Address1{9, 38}, Address2{39, 68};
constexpr int Form = 69;
constexpr char kCityForm = '6';
constexpr Columns Zip{79, 83};
}  // namespace d2

// "E1" one record status.
namespace e1 {
constexpr Columns Code{17, 18};
constexpr Columns Date{19, 24};  // YYMMDD
constexpr Columns Text{27, 106};
constexpr Columns Sub{107, 108};
constexpr int SubKey = 108;  // the one-character key of "78", "80" and "81"
constexpr Columns Sub2{109, 110};
constexpr Columns Date2{111, 116};  // YYMMDD
// Fields inside the status text, by status code.
constexpr Columns Plate{28, 34};           // "02", "07", "31"
constexpr Columns NoticeReport{29, 68};    // "19", as the report text reads it
constexpr Columns NoticeDecoded{55, 94};   // "19", as the decoder reads it
constexpr Columns NoticeKind{27, 28};      // "20"
constexpr Columns NoticeDate{29, 34};      // "20", YYMMDD
constexpr Columns Generic{28, 29};         // "46": "00" is generic
constexpr Columns Value{26, 33};           // "55"
constexpr Columns ConfFirst{27, 56};       // "64"
constexpr Columns ConfMergeName2{27, 53};  // "64", the merge's second name line
constexpr Columns ConfStreet{55, 79};      // "64", read by the merge only
constexpr Columns ConfCity{81, 93};        // "64"
constexpr Columns ConfMergeCity{81, 92};   // "64", as the merge takes it
constexpr Columns ConfZip{96, 100};        // "64"
}  // namespace e1

// "J1" one release of interest on file.
namespace j1 {
constexpr Columns DmvDate{17, 22}, Sold{23, 28};  // YYMMDD
constexpr Columns Name{29, 58}, Address{59, 88}, City{89, 103};
}  // namespace j1

// "XX" message.
namespace xx {
constexpr Columns Text{9, 57};
constexpr Columns Date{58, 63};  // MMDDYY
}  // namespace xx

}  // namespace dmvrec
