/*
 * Runs SrsMerge over answer files written into a scratch data folder and checks what it leaves
 * behind: order fields, party rows, KSR rows with each answer's stored text, where the file ends
 * up, and the error and information messages. The messages are scripted in advance on
 * ScriptedUserDialogs in the order they must appear. Each test builds its file from recordLine
 * records and runs SrsMerge::Run with SrsMergeOptions and, where needed, a MergeProgress whose
 * callbacks stop the run or change the file mid-merge. Expected rows are compared as '|'-joined
 * strings read back through orderRow, partyRows and ksrRows. The clock is fixed to kNow, so dated
 * folder names and stamps come out the same on every run.
 */
#include "dmv/srs_merge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/table_dictionary.h"
#include "dmv/answer_file.h"
#include "platform/paths/windows_path.h"
#include "platform/tests/support/scratch_dir.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/dmv_test_records.h"
#include "support/merge_test_tables.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_text.h"

namespace srs_merge_test {

namespace {

using ui::MessageKind;

// Fixed merge time. Every merged file moves into a folder named from it as yyyymmddhhmmss, here
// "20261215103000", and a second and third merge into the same name get "-2" and "-3".
const TDateTime kNow = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(10, 30, 0, 0);
// Prefix of the text the expectations put in the last order column of orders 1001 and 1002, whose
// answers carry an E1 "06"; the old hold code is appended after it.
const std::string kDoj = "***** DOJ -- STOP ****** OLD LIEN TYPE: ";
// VIN of answer 000003, expected on order 1003 only when DMV data is merged.
const std::string kVin3 = "1FTVIN00000000099";

// Joins fields with '|' and no leading or trailing separator, so {"SV", "", "0"} gives "SV||0",
// the form orderRow returns.
std::string row(const std::vector<std::string>& f) {
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) out += (i ? "|" : "") + f[i];
    return out;
}

// The answers of one file: a DOJ stop with the reference left-aligned (its columns 68-74 would
// name order 1) and one right-aligned; an out-of-state owner ("60") with a legal owner in the
// "6" form; a confidential address and a release; an "XX" after "A1"; sixteen parties; an order
// that does not exist; a reference that is not a number.
std::string answerFile(const std::string& asOfFirst) {
    // Lines are built without line ends. Controls 000001-000005 answer existing orders 1001-1005,
    // and 000006 and 000007 give the two refusals that expectRefusals scripts.
    std::vector<std::string> l = {
        recordLine("000001", "IR", {{15, asOfFirst}, {67, "1001"}}),
        recordLine("000001", "A1",
                   {{9, "7ABC123"},
                    {24, "270630"},
                    {32, "60"},
                    {34, "89501"},
                    {49, "03"},
                    {79, kGoldenVin},
                    {109, "SD"},
                    {121, "HONDA"}}),
        recordLine("000001", "A2", {{9, "JANE DOE"}, {39, "C/O BOB"}, {69, "NV"}}),
        recordLine("000001", "B1", {{33, "RENO"}, {63, "APT 2"}}),
        recordLine("000001", "C1", {{23, "ENG1"}}),
        recordLine("000001", "D1", {{17, "WESTERN BANK"}, {47, "LOAN DEPT"}, {77, "AZ"}}),
        recordLine("000001", "D2", {{9, "PHOENIX"}, {69, "6"}, {79, "85001"}}),
        recordLine("000001", "E1", {{17, "06"}}),
        recordLine("000002", "IR", {{15, "121526"}, {67, "   1002"}}),
        recordLine("000002", "E1", {{17, "06"}}),
        recordLine("000003", "IR", {{15, "121526"}, {67, "1003"}}),
        recordLine("000003", "A1",
                   {{9, "OLDPLT1"},
                    {24, "251231"},
                    {32, "10"},
                    {34, "93721"},
                    {49, "99"},
                    {79, kVin3},
                    {109, "PK"},
                    {121, "FORD"}}),
        recordLine("000003", "A2", {{9, "JOHN ROE"}, {69, "FRESNO"}}),
        recordLine("000003", "B1", {{33, "12 ELM ST"}}),
        recordLine(
            "000003", "E1",
            {{17, "64"}, {27, "C/O CONF"}, {55, "PO BOX 9"}, {81, "SACRAMENTO"}, {96, "95814"}}),
        recordLine("000003", "J1", {{29, "ACME AUTO"}, {59, "77 FIRST ST"}, {89, "MADERA"}}),
        recordLine("000004", "IR", {{15, "121526"}, {67, "1004"}}),
        recordLine("000004", "A1",
                   {{9, "NEWPLT4"}, {24, "280101"}, {34, "90001"}, {49, "05"}, {121, "CHEVY"}}),
        recordLine("000004", "A2", {{9, "MARY POE"}, {69, "LOS ANGELES"}}),
        recordLine("000004", "XX", {{9, "NO RECORD"}}),
        recordLine("000005", "IR", {{15, "121526"}, {67, "1005"}}),
        recordLine("000005", "A1", {{24, "270101"}, {34, "93701"}, {49, "10"}}),
        recordLine("000005", "A2", {{9, "OWNER FIVE"}, {69, "FRESNO"}}),
    };
    // Zero-pads the number so the fifteen names run from "BUYER 01" to "BUYER 15", the same text
    // the party expectations build.
    for (int i = 1; i <= 15; ++i) {
        const std::string name = "BUYER " + std::string(i < 10 ? "0" : "") + std::to_string(i);
        l.push_back(recordLine("000005", "J1", {{29, name}, {89, "CLOVIS"}}));
    }
    // Order 9999 is never inserted and "12AB" is not a number, so both answers are refused and
    // never counted among the merged.
    for (const std::string& s : {recordLine("000006", "IR", {{15, "121526"}, {67, "9999"}}),
                                 recordLine("000006", "A2", {{9, "NOBODY"}}),
                                 recordLine("000007", "IR", {{15, "121526"}, {67, "12AB"}}),
                                 recordLine("000007", "A2", {{9, "NOBODY"}})})
        l.push_back(s);
    // Each line ends in CRLF, which answerText depends on to find line boundaries.
    std::string text;
    for (const std::string& s : l) text += s + "\r\n";
    return text;
}

// The stored text of the answer of one control number.
std::string answerText(const std::string& file, const std::string& control) {
    // Collects, in file order and with their CRLF, the lines whose first six characters equal
    // control. The result is the text a KSR row should hold for that answer.
    std::string out;
    size_t pos = 0;
    while (pos < file.size()) {
        const size_t end = file.find("\r\n", pos) + 2;
        // compare with a length of 6 checks only the control field, so "000001" never matches the
        // lines of "000010".
        if (file.compare(pos, 6, control) == 0) out += file.substr(pos, end - pos);
        pos = end;
    }
    return out;
}

std::vector<std::string> asRemoved(std::vector<std::string> rows) {
    for (std::string& r : rows) {
        // Finds the character after the second '|', the party-type field. For
        // "1001|13000001|R|JANE DOE|..." that is the 'R', which becomes 'D', the form the
        // expectations give a party row that a later merge of its order replaced.
        const size_t type = r.find('|', r.find('|') + 1) + 1;
        r[type] = 'D';
    }
    return rows;
}

// Appends from to the end of to, keeping order.
template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// One run's options. notify, merge and replace map to NotifyOsDmvs, MergeDmvData and ReplaceKsrs.
// filtered sets a filter on the order tables first, to check that the merge leaves it as it found
// it.
struct OptionCase {
    const char* what;
    bool notify, merge, replace, filtered;
};

class SrsMergeTest : public ::testing::Test {
  protected:
    // Every test starts from a new data folder; AnswersStoredTwiceByTheOptions calls fresh again
    // for each of its cases.
    void SetUp() override { fresh(); }

    // A new data folder with the orders, parties and DMV office the answers meet.
    void fresh() {
        // Drops the module before the fixture it was opened from, then builds both again so no row
        // from an earlier case survives.
        dm_.reset();
        ws_.reset();
        ws_ = std::make_unique<DataFolderFixture>();
        dm_ = ws_->openModule();
        // Order 1 sits at the number a misread left-aligned header would name. Order 1003 starts
        // in NV with a date, which the expectations keep. Order 1004 carries plate KEEP444, which
        // its answer's NEWPLT4 must not replace.
        insertOrders({{1, "SV", "CA"},
                      {1001, "LL", "CA"},
                      {1002, "SL", "CA"},
                      {1003, "LL", "NV", dates::EncodeDate(2020, 1, 1)},
                      {1004, "SL", "CA", 0, "", "KEEP444"},
                      {1005, "SL", "CA"}});
        // A keyed party row and a hand-entered one with no key. After a merge of 1003 the
        // expectations mark only the keyed one 'D'.
        insertPartyRow(1003, "OLD1", "R", "OLD OWNER");
        insertPartyRow(1003, "", "I", "HAND ENTERED");
        // The single DMV office row. The expectations add it as a party of order 1003 only when
        // NotifyOsDmvs is on and DMV data is not merged.
        TXbDataSet& dmv = dm_->tbDMV;
        dmv.Append();
        for (auto [c, v] : {std::pair{"TITLE", "NEVADA DMV"},
                            {"ADDRESS1", "MOTOR CARRIER"},
                            {"ADDRESS2", "555 WRIGHT WAY"},
                            {"CITY", "CARSON CITY"},
                            {"STATE", "NV"},
                            {"ZIP", "89711"}})
            dmv.FieldByName(c).SetAsString(v);
        dmv.Post();
        // The name ANS0613.ABC gives the "13" that opens every control key, so control 000001
        // becomes 13000001.
        file_ = ws_->dataFolder() + "ANS0613.ABC";
        writeBytes(file_, answerFile("121526"));
    }

    // Runs one merge of file with the case's options and a fixed clock. Shown is the Windows form
    // of the path, and the scripted messages expect it.
    int merge(const std::string& file, const OptionCase& c) {
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = paths::windowsForm(file);
        o.NotifyOsDmvs = c.notify;
        o.MergeDmvData = c.merge;
        o.ReplaceKsrs = c.replace;
        o.Clock = [] { return kNow; };
        return SrsMerge(*dm_, o).Run();
    }

    // The file's errors in one message, `first` before those of the last two answers, then
    // the closing message.
    void expectRefusals(const std::string& closing, const std::string& first = "") {
        // The refusals of controls 000006 and 000007 come in one error message, after any first
        // text, and the closing information message follows it.
        user_
            .expectMessage(
                MessageKind::Error,
                QString::fromStdString(
                    first + "Order Number: 9999 not found.  Unable to Merge Record (13000006 "
                            "in ANS0613.ABC)\nError Adding KSR Record with: 13000007, order "
                            "12AB, in ANS0613.ABC: its order number is not a number."))
            .expectMessage(MessageKind::Information, QString::fromStdString(closing));
    }

    ui::ScriptedUserDialogs user_;
    std::unique_ptr<DataFolderFixture> ws_;
    std::unique_ptr<TMyDataModule> dm_;
    std::string file_;
};

TEST_F(SrsMergeTest, AnswersStoredTwiceByTheOptions) {
    // Each case merges the same file three times: first as written, then with answer 000001 dated
    // a day later, then unchanged.
    const OptionCase cases[] = {
        {"no option", false, false, false, false},
        {"merge and notify, orders tab on short liens", true, true, false, true},
        {"notify and replace", true, false, true, false},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // Only orders whose hold begins with 'S' pass this filter. After the three merges the loop
        // checks that it is still set on both tables.
        const std::string filter = "LEFT(HOLD,1) = 'S'";
        if (c.filtered)
            for (TXbDataSet* ds : {&dm_->tbOrders, &dm_->tbSingleOrder}) {
                ds->SetFilter(filter);
                ds->SetFiltered(true);
            }

        // The Windows form of the data folder is Q:\Voskard, so the dated folder is shown under
        // it.
        const std::string mergedShown = "Q:\\Voskard\\Merged\\20261215103000";
        expectRefusals(
            "Merge Complete: \r\r5 Records Merged.\r\rFile Q:\\Voskard\\ANS0613.ABC "
            "moved to " +
            mergedShown + "\\ANS0613.ABC.");
        // Five answers merge and two are refused; the file moves into the dated folder and leaves
        // the data folder.
        EXPECT_EQ(merge(file_, c), 5);
        const std::string merged = ws_->dataFolder() + "Merged/";
        EXPECT_EQ(folderEntries(merged), std::vector<std::string>{"20261215103000/"});
        EXPECT_FALSE(std::filesystem::exists(file_));
        const std::string moved = merged + "20261215103000/ANS0613.ABC";
        ASSERT_TRUE(std::filesystem::exists(moved));

        const bool m = c.merge;
        // The NV office is expected as a party of 1003 only in this combination. When DMV data is
        // merged, 1003's expected state turns CA.
        const bool osParty = c.notify && !c.merge;
        std::vector<std::string> parties = {
            "1001|13000001|R|JANE DOE|C/O BOB||RENO|NV|89501",
            "1001|13000001|L|WESTERN BANK|LOAN DEPT||PHOENIX|AZ|85001",
            "1003|13000003|R|JOHN ROE||12 ELM ST|FRESNO|CA|93721",
            "1003|13000003|I|JOHN ROE|C/O CONF|PO BOX 9|SACRAMENTO|CA|95814",
            "1003|13000003|I|ACME AUTO|77 FIRST ST||MADERA||"};
        // Without DMV data, order 1003 keeps its state NV, and notify then adds this party.
        if (osParty)
            parties.push_back(
                "1003|13000003|I|NEVADA DMV|MOTOR CARRIER|555 WRIGHT WAY|CARSON CITY|NV|89711");
        parties.push_back("1004|13000004|R|MARY POE|||LOS ANGELES|CA|90001");
        parties.push_back("1005|13000005|R|OWNER FIVE|||FRESNO|CA|93701");
        for (int i = 1; i <= 15; ++i)
            parties.push_back("1005|13000005|I|BUYER " + std::string(i < 10 ? "0" : "") +
                              std::to_string(i) + "|||CLOVIS||");
        // Order 1003's keyed row is marked 'D', and the hand-entered row stays, ahead of all new
        // rows.
        std::vector<std::string> expectedParties = {"1003|OLD1|D|OLD OWNER|||||",
                                                    "1003||I|HAND ENTERED|||||"};
        append(expectedParties, parties);
        EXPECT_EQ(partyRows(*dm_), expectedParties);

        std::vector<std::string> data;
        // Each KSR row holds the order, the key, the answer's ordinal in the file (1-5), the
        // answer date and "F". Answer date 121526 becomes 20261215.
        std::vector<std::string> ksrs = {"1001|13000001|1|20261215|F", "1002|13000002|2|20261215|F",
                                         "1003|13000003|3|20261215|F", "1004|13000004|4|20261215|F",
                                         "1005|13000005|5|20261215|F"};
        EXPECT_EQ(ksrRows(*dm_, &data), ksrs);
        // The text stored for each answer must equal that answer's lines from the file, CRLFs
        // included.
        const std::string first = answerFile("121526");
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_EQ(data[i], answerText(first, "00000" + std::to_string(i + 1))) << i;

        // Expected rows of orders 1, 1001-1005. With DMV data merged, A1 fills plate, VIN, make
        // and year: "03" gives 2003, "99" 1999 and "10" 2010, and expiry "270630" gives 20270630.
        // Order 1004 keeps KEEP444 and year 0 in every case. Order 1 never changes, though
        // 000001's header has order 1's number in columns 68-74.
        auto orders = [&](const std::string& expDate1001, const std::string& oldHold) {
            return std::vector<std::string>{
                row({"SV", "", "0", "", "", "", "", "", "0", "", "CA", "", ""}),
                row({"HH", "13000001", "1", expDate1001, "20270630", "SD", m ? "7ABC123" : "",
                     m ? std::string(kGoldenVin) : "", m ? "2003" : "0", m ? "HONDA" : "", "CA", "",
                     kDoj + oldHold}),
                row({"HH", "13000002", "1", "20261215", "", "", "", "", "0", "", "CA", "",
                     kDoj + (oldHold == "LL" ? "SL" : "HH")}),
                row({"LL", "13000003", "1", "20261215", "20200101", "PK", m ? "OLDPLT1" : "",
                     m ? kVin3 : "", m ? "1999" : "0", m ? "FORD" : "", m ? "CA" : "NV", "", ""}),
                row({"SL", "13000004", "1", "20261215", "20280101", "", "KEEP444", "", "0", "",
                     "CA", "", ""}),
                row({"SL", "13000005", "1", "20261215", "20270101", "", "", "", m ? "2010" : "0",
                     "", "CA", "", ""}),
            };
        };
        // Reads back the six orders in a fixed order for a single comparison.
        auto orderRows = [&] {
            std::vector<std::string> rows;
            for (int n : {1, 1001, 1002, 1003, 1004, 1005}) rows.push_back(orderRow(*dm_, n));
            return rows;
        };
        EXPECT_EQ(orderRows(), orders("20261215", "LL"));

        // The moved file again, its first answer dated a day later: the keys stay the same, and
        // only the answer whose text changed is stored again.
        const std::string second = answerFile("121626");
        // Writes the second file into the moved copy's place, so the next merge reads from inside
        // the Merged folder and moves it again.
        writeBytes(moved, second);
        expectRefusals(
            "Merge Complete: \r\r1 Records Merged.\r4 Records already stored, passed "
            "over.\r\rFile " +
            mergedShown + "\\ANS0613.ABC moved to " + mergedShown + "-2\\ANS0613.ABC.");
        // Only 000001's text differs from what is stored, so one answer merges and four are passed
        // over. The file moves to a "-2" folder because the first dated folder exists.
        EXPECT_EQ(merge(moved, c), 1);
        EXPECT_EQ(folderEntries(merged),
                  (std::vector<std::string>{"20261215103000-2/", "20261215103000/"}));
        const std::string movedAgain = merged + "20261215103000-2/ANS0613.ABC";
        EXPECT_TRUE(std::filesystem::exists(movedAgain));

        // Re-merging 000001 appends new rows for 1001's owner and bank. The first merge's copies,
        // at positions 2 and 3 after the two older 1003 rows, are turned into 'D' rows.
        const std::vector<std::string> again(parties.begin(), parties.begin() + 2);
        append(expectedParties, again);
        std::copy_n(asRemoved(again).begin(), again.size(), expectedParties.begin() + 2);
        EXPECT_EQ(partyRows(*dm_), expectedParties);

        data.clear();
        // Without Replace a sixth KSR row is added, dated 20261216. With Replace the row list
        // stays the same and row 0 holds the new text.
        if (!c.replace) ksrs.push_back("1001|13000001|1|20261216|F");
        EXPECT_EQ(ksrRows(*dm_, &data), ksrs);
        // data follows the row order, so the new text is row 5 when appended and row 0 when
        // replaced.
        EXPECT_EQ(data[c.replace ? 0 : 5], answerText(second, "000001"));
        // The DOJ stop merged again keeps the lien type it found the first time.
        EXPECT_EQ(orderRows(), orders("20261216", "LL"));

        // The same file once more: every answer is stored already, ticked or not.
        expectRefusals(
            "Merge Complete: \r\r0 Records Merged.\r5 Records already stored, passed "
            "over.\r\rFile " +
            mergedShown + "-2\\ANS0613.ABC moved to " + mergedShown + "-3\\ANS0613.ABC.");
        // Every answer now matches a stored one, so nothing merges whatever the options. The file
        // still moves, now to a "-3" folder.
        EXPECT_EQ(merge(movedAgain, c), 0);
        EXPECT_EQ(partyRows(*dm_), expectedParties);
        EXPECT_EQ(ksrRows(*dm_), ksrs);
        EXPECT_EQ(orderRows(), orders("20261216", "LL"));

        // The filter and its text survive all three merges.
        if (c.filtered)
            for (TXbDataSet* ds : {&dm_->tbOrders, &dm_->tbSingleOrder}) {
                EXPECT_TRUE(ds->Filtered());
                EXPECT_EQ(ds->Filter(), filter);
            }
    }
}

TEST_F(SrsMergeTest, AnOrderLockedElsewhereIsReportedAndTheOthersMerged) {
    // Snapshot of state before the lock, to check that the refused order and its parties are left
    // untouched.
    const std::vector<std::string> partiesBefore = partyRows(*dm_);
    const std::string orderBefore = orderRow(*dm_, 1003);
    // Holds order 1003 locked through another connection for the length of the merge.
    OrderLockHolder other(dm_->tbSingleOrder.DatabaseName(), 1003);
    ASSERT_TRUE(other.holding());

    // A lock passes: the file stays for another merge, which stores the rest.
    expectRefusals(
        "Merge Not Complete: \r\r4 Records Merged.\r\rFile Q:\\Voskard\\ANS0613.ABC "
        "stays where it is; merging it again stores the rest.",
        "File Q:\\Voskard\\ANS0613.ABC holds answers refused for a passing reason (a "
        "lock, a full disk); it stays where it is.\nUnable to Update Record: 1003 "
        "(13000003 in ANS0613.ABC): Record is locked by another user.\n");
    // The lock is reported as a passing refusal ahead of the two fixed refusals. Four answers
    // merge, and the file stays so it can be merged again.
    EXPECT_EQ(merge(file_, {"", false, false, false, false}), 4);
    other.release();
    EXPECT_TRUE(std::filesystem::exists(file_));

    // The locked order keeps its row, gets no KSR row, keeps its old parties unmarked and gains no
    // keyed party.
    EXPECT_EQ(orderRow(*dm_, 1003), orderBefore);
    std::vector<std::string> orders;
    for (const std::string& k : ksrRows(*dm_)) orders.push_back(k.substr(0, 4));
    EXPECT_EQ(orders, (std::vector<std::string>{"1001", "1002", "1004", "1005"}));
    const std::vector<std::string> parties = partyRows(*dm_);
    EXPECT_EQ(std::vector<std::string>(parties.begin(), parties.begin() + 2), partiesBefore);
    // The first 14 characters cover the order number, a '|', an 8-character key and a '|'.
    for (const std::string& p : parties) EXPECT_NE(p.substr(0, 14), "1003|13000003|");
    // Orders not locked still merge in the same run.
    EXPECT_EQ(orderRow(*dm_, 1001).substr(0, 11), "HH|13000001");
}

}  // namespace

namespace {

// Three answers for orders 1001-1003; each "A1" holds "1006" where a header holds the order,
// so a line taken for a header would merge into order 1006, which was never requested.
std::vector<std::string> threeAnswers() {
    std::vector<std::string> l;
    for (int i = 1; i <= 3; ++i) {
        // Answer i gets control 00000i and order 1000+i, and its A1 places the number 1006 at
        // column 67.
        const std::string c = "00000" + std::to_string(i), order = std::to_string(1000 + i);
        l.push_back(recordLine(c, "IR", {{15, "121526"}, {67, order}}));
        l.push_back(recordLine(c, "A1",
                               {{9, "PLATE" + std::to_string(i)},
                                {24, "270630"},
                                {34, "9370" + std::to_string(i)},
                                {49, "03"},
                                {67, "1006"},
                                {79, "VIN000000000000" + std::to_string(i) + "X"},
                                {121, "HONDA"}}));
        l.push_back(recordLine(c, "A2", {{9, "OWNER " + order}, {69, "FRESNO"}}));
    }
    return l;
}

// Puts end after every line, the last one included.
std::string joinedLines(const std::vector<std::string>& l, const std::string& end) {
    std::string out;
    for (const std::string& s : l) out += s + end;
    return out;
}

// One malformed file and what the merge must leave. merged lists the orders expected to get a KSR
// row and DMV data; every other order must stay as it was.
struct AwkwardSrsCase {
    const char* what;
    std::function<std::string()> file;
    std::vector<int> merged;  // the orders that get their answer
    std::string errors;       // the one error message, empty when none
    // What order 1002 stores of its answer: the owner's name and the VIN.
    std::string name1002 = "OWNER 1002", vin1002 = "VIN0000000000002X";
    std::vector<std::string> more1002 = {};  // further party rows of order 1002
};

TEST(SrsMergeAwkwardFiles, OnlyWholeAnswersChangeOnlyTheirOwnOrders) {
    const AwkwardSrsCase cases[] = {
        {"a blank line after a header",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 4, "");
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         ""},
        {"cut mid-file: a line broken off runs into the next answer's vehicle line",
         [] {
             auto l = threeAnswers();
             l[4] = l[4].substr(0, 40) + l[7];  // 000002's A1 cut; 000003's header lost
             l.erase(l.begin() + 5, l.begin() + 8);
             return joinedLines(l, "\r\n");
         },
         {1001},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 5 is longer "
         "than a record.\nError Adding KSR Record with: 13000003 in ANS0613.ABC: its header is "
         "missing."},
        {"a file that starts inside an answer",
         [] {
             auto l = threeAnswers();
             // Two lines of control 000009 with no header lead the file, and lines end in LF
             // alone. Only 000009 is refused.
             l.insert(l.begin(), {recordLine("000009", "A1", {{67, "1006"}}),
                                  recordLine("000009", "A2", {{9, "NOBODY"}})});
             return joinedLines(l, "\n");
         },
         {1001, 1002, 1003},
         "Error Adding KSR Record with: 13000009 in ANS0613.ABC: its header is missing."},
        {"two records that lost the line end between them",
         [] {
             auto l = threeAnswers();
             l[4] += l[5];  // 000002's vehicle line runs into its owner line
             l.erase(l.begin() + 5);
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 5 is longer "
         "than a record."},
        {"a record whose code lost its first byte",
         [] {
             auto l = threeAnswers();
             l[5][6] = '\0';
             return joinedLines(l, "\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 6 does not "
         "begin with a record code."},
        {"a short record joined to the next of its answer by a lost line end",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 6, {recordLine("000002", "B1", {{33, "12 ELM ST"}}),
                                      recordLine("000002", "C1", {{23, "ENG2"}})});
             // Both lines are trimmed before joining, so the C1 record starts right after the B1's
             // last text.
             l[6] = xbTrimRight(l[6]) + xbTrimRight(l[7]);  // "...12 ELM ST000002C1   ..."
             l.erase(l.begin() + 7);
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 7 holds a "
         "second record (a line end is missing)."},
        {"a short record joined to the next answer's header by a lost line end",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 6, recordLine("000002", "B1", {{33, "12 ELM ST"}}));
             // The B1 runs into 000003's header, so 000003 loses its header as well and only 1001
             // merges.
             l[6] = xbTrimRight(l[6]) + xbTrimRight(l[7]);  // "...12 ELM ST000003IR..."
             l.erase(l.begin() + 7);
             return joinedLines(l, "\r\n");
         },
         {1001},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 7 holds a "
         "second record (a line end is missing).\nError Adding KSR Record with: 13000003 in "
         "ANS0613.ABC: its header is missing."},
        {"a header line twice: neither piece is taken for the order's answer",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 4, l[3]);
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: its control number "
         "heads a second, different answer of its order (line 5).\nError Adding KSR Record with: "
         "13000002, order 1002, in ANS0613.ABC: its control number heads a second, different "
         "answer of its order (line 4)."},
        {"releases to names that begin with a header's code",
         [] {
             auto l = threeAnswers();
             // A date sold, six digits, then "IRENE", and "IRA ACCT" with "010126" (a valid
             // date) where a joined header's answer date would stand.
             l.insert(l.begin() + 6, {recordLine("000002", "J1",
                                                 {{17, "261201"},
                                                  {23, "261130"},
                                                  {29, "IRENE ADAMS"},
                                                  {59, "1 OAK ST"},
                                                  {89, "FRESNO"}}),
                                      recordLine("000002", "J1",
                                                 {{17, "250920"},
                                                  {23, "250915"},
                                                  {29, "IRA ACCT0101261234567 T NGUYEN"},
                                                  {89, "FRESNO"}})});
             // Names starting "IRENE" and "IRA ACCT", with a valid date where a joined header's
             // date would fall, stay release names: 1002 merges and gets both as 'I' parties.
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         "",
         "OWNER 1002",
         "VIN0000000000002X",
         {"1002|13000002|I|IRENE ADAMS|1 OAK ST||FRESNO||",
          "1002|13000002|I|IRA ACCT0101261234567 T NGUYEN|||FRESNO||"}},
        {"two answers for two orders under one control number: neither is stored",
         [] {
             auto l = threeAnswers();
             // Answer 000003's three lines take control 000002, so one control heads answers of
             // two orders; each is refused and names the other's header line.
             for (size_t i = 6; i < 9; ++i) l[i].replace(0, 6, "000002");
             return joinedLines(l, "\r\n");
         },
         {1001},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: its control number "
         "also heads the answer of order 1003 (line 7).\nError Adding KSR Record with: 13000002, "
         "order 1003, in ANS0613.ABC: its control number also heads the answer of order 1002 "
         "(line 4)."},
        {"one answer sent twice in a row: stored once, each party once",
         [] {
             auto l = threeAnswers();
             // An exact copy of 000002's three lines follows them; the expectations call for one
             // KSR row and one owner party.
             l.insert(l.begin() + 6, l.begin() + 3, l.begin() + 6);
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         ""},
        {"a release repeated in its answer: one party, one notice",
         [] {
             auto l = threeAnswers();
             const std::string release =
                 recordLine("000002", "J1", {{17, "251201"}, {29, "ACME LIEN CO"}, {89, "FRESNO"}});
             // The same release twice gives a single 'I' party.
             l.insert(l.begin() + 6, {release, release});
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         "",
         "OWNER 1002",
         "VIN0000000000002X",
         {"1002|13000002|I|ACME LIEN CO|||FRESNO||"}},
        {"a release and a status that hold what looks like a record",
         [] {
             auto l = threeAnswers();
             // The date sold equals the control number before "A1 TOWING"; the status text holds
             // a control number of the line's form, "IR", a valid date at the header's date
             // columns and digits in the header's order columns.
             l.insert(l.begin() + 6, {recordLine("000002", "E1",
                                                 {{17, "41"},
                                                  {19, "251215"},
                                                  {27, "CIT ISSUED BY 400123IRVINE  121525 PD"},
                                                  {107, "01"},
                                                  {109, "02"},
                                                  {111, "121525"}}),
                                      recordLine("000002", "J1",
                                                 {{17, "251201"},
                                                  {23, "000002"},
                                                  {29, "A1 TOWING & STORAGE"},
                                                  {59, "5 YARD RD"},
                                                  {89, "VISALIA"}})});
             // Text inside the E1 and J1 that looks like a control, code and date must not split
             // the records.
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         "",
         "OWNER 1002",
         "VIN0000000000002X",
         {"1002|13000002|I|A1 TOWING & STORAGE|5 YARD RD||VISALIA||"}},
        {"a stray header of another answer inside an answer: the answer it breaks is refused, "
         "the other's whole answer stored",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 5, l[6]);
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 6 of another "
         "answer stands inside it.\nError Adding KSR Record with: 13000003, order 1003, in "
         "ANS0613.ABC: it stands inside the answer of control 13000002, order 1002 (line 7)."},
        {"a stray release of another control number inside an answer",
         [] {
             auto l = threeAnswers();
             // A release of control 000009 inside 000002's answer refuses 000002 and is refused
             // itself for having no header.
             l.insert(l.begin() + 5,
                      recordLine("000009", "J1", {{17, "251201"}, {29, "STRAY BUYER"}}));
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 6 of another "
         "answer stands inside it.\nError Adding KSR Record with: 13000009 in ANS0613.ABC: its "
         "header is missing."},
        {"another answer's owner, address and bank after a whole answer under its number",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 6,
                      {recordLine("000002", "A2", {{9, "OTHER OWNER"}, {69, "VISALIA"}}),
                       recordLine("000002", "B1", {{33, "9 OAK ST"}}),
                       recordLine("000002", "D1", {{17, "OTHER BANK"}, {77, "FRESNO"}}),
                       recordLine("000002", "D2", {{9, "1 BANK PL"}, {79, "93701"}})});
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 7 (A2) is a "
         "second A2 record of it."},
        {"a legal owner's address without the legal owner",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 6, recordLine("000002", "D2", {{9, "1 BANK PL"}, {79, "93701"}}));
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 7 (D2) comes "
         "without its D1 record before it."},
        {"an owner's address after a status",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 6, {recordLine("000002", "E1", {{17, "06"}}),
                                      recordLine("000002", "B1", {{33, "9 OAK ST"}})});
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 8 (B1) stands "
         "after its E1 record."},
        {"an owner line cut short after the city, the weight record joined to it",
         [] {
             auto l = threeAnswers();
             // "...FRESNO000002B1        204500    12 ELM ST"
             l[5] = xbTrimRight(l[5]) +
                    xbTrimRight(recordLine("000002", "B1", {{17, "204500"}, {33, "12 ELM ST"}}));
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 6 holds a "
         "second record (a line end is missing)."},
        {"the control number and a record's code inside an engine number and an address",
         [] {
             auto l = threeAnswers();
             // The control number followed by "XX" or "E1" inside field text must not be taken for
             // a record, so all three answers merge.
             l.insert(l.begin() + 6,
                      {recordLine("000002", "B1", {{17, "204500"}, {63, "UNIT 000002XX TOWER"}}),
                       recordLine("000002", "C1", {{23, "KA000002E1X7"}})});
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         ""},
        {"lines without their trailing blanks, the control number and XX in an address",
         [] {
             auto l = threeAnswers();
             l.insert(l.begin() + 6, recordLine("000002", "B1", {{63, "UNIT 000002XX TOWER"}}));
             // Every line is trimmed at its end; lines shorter than a record still merge.
             for (std::string& s : l) s = xbTrimRight(s);
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         ""},
        {"a release cut short, the header of an answer that holds nothing more joined to it",
         [] {
             auto l = threeAnswers();
             // "...ACME LIEN000003IR      121526 ... 1003", the file's last line
             l[6] = xbTrimRight(recordLine("000002", "J1", {{17, "251201"}, {29, "ACME LIEN"}})) +
                    xbTrimRight(l[6]);
             // Drops 000003's A1 and A2, so the joined release and header is the file's last line.
             // Only 1001 merges.
             l.erase(l.begin() + 7, l.end());
             return joinedLines(l, "\r\n");
         },
         {1001},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 7 holds a "
         "second record (a line end is missing)."},
        {"a copy, then another order's answer under the same number: each names the other's "
         "line",
         [] {
             auto l = threeAnswers();
             // 000003's three lines, renamed to control 000002, to stand after a copy of 000002's
             // answer.
             std::vector<std::string> other(l.begin() + 6, l.begin() + 9);
             for (std::string& o : other) o.replace(0, 6, "000002");
             l.insert(l.begin() + 6, l.begin() + 3, l.begin() + 6);  // 1002's copy at line 7
             l.insert(l.begin() + 9, other.begin(), other.end());    // 1003's at line 10
             return joinedLines(l, "\r\n");
         },
         {1001, 1003},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: its control number "
         "also heads the answer of order 1003 (line 10).\nError Adding KSR Record with: 13000002, "
         "order 1003, in ANS0613.ABC: its control number also heads the answer of order 1002 "
         "(line 4)."},
        {"another order's answer under the same number, its header joined to a release",
         [] {
             auto l = threeAnswers();
             // Answer 000003 takes control 000002, and its header is then joined to a release of
             // 000002.
             for (size_t i = 6; i < 9; ++i) l[i].replace(0, 6, "000002");
             // "...ACME LIEN CO000002IR  121526 ... 1003": a release of 1002 that lost its end
             l[6] =
                 xbTrimRight(recordLine("000002", "J1", {{17, "251201"}, {29, "ACME LIEN CO"}})) +
                 xbTrimRight(l[6]);
             return joinedLines(l, "\r\n");
         },
         {1001},
         "Error Adding KSR Record with: 13000002, order 1002, in ANS0613.ABC: line 7 holds a "
         "second record (a line end is missing)."},
        {"lines ended by CR alone",
         [] { return joinedLines(threeAnswers(), "\r"); },
         {1001, 1002, 1003},
         ""},
        {"a NUL in a name and a TAB in a VIN",
         [] {
             auto l = threeAnswers();
             // recordLine column c starts at index c-1. The NUL replaces the 'W' of "OWNER 1002"
             // and the TAB replaces the first '0' of the VIN. The expectations show each stored as
             // a space.
             l[5][8 + 1] = '\0';
             l[4][78 + 3] = '\t';
             return joinedLines(l, "\r\n");
         },
         {1001, 1002, 1003},
         "",
         "O NER 1002",
         "VIN 00000000000"
         "2X"},
    };
    // Each case works in a new data folder with its own scripted dialogs.
    for (const AwkwardSrsCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        // Orders 1001-1003 were requested; an answer whose header the file lost names no order,
        // so the closing message names each requested order left without an answer.
        const TDateTime requested = dates::EncodeDate(2026, 12, 14);
        // 1001-1003 are marked requested on 2026-12-14. 1006 is not, and no line may ever merge
        // into it.
        insertOrders({{1001, "SL", "CA", 0, "", "", requested},
                      {1002, "SL", "CA", 0, "", "", requested},
                      {1003, "SL", "CA", 0, "", "", requested},
                      {1006, "SL", "CA"}});
        // Rows before the merge, compared later for every order that must stay as it was.
        std::map<int, std::string> before;
        for (int n : {1001, 1002, 1003, 1006}) before[n] = orderRow(*dm, n);
        const std::string file = ws.dataFolder() + "ANS0613.ABC";
        writeBytes(file, c.file());

        if (!c.errors.empty())
            user.expectMessage(MessageKind::Error, QString::fromStdString(c.errors));
        // The requested orders whose answer was refused are named to be requested again.
        std::string again;
        // Lists each requested order left without a KSR row in ascending order; for merged {1001}
        // this gives "1002, 1003".
        for (int n : {1001, 1002, 1003})
            if (std::find(c.merged.begin(), c.merged.end(), n) == c.merged.end())
                again += (again.empty() ? "" : ", ") + std::to_string(n);
        if (!again.empty())
            again = "\r\rNo whole answer came for these orders; request them again: " + again + ".";
        user.expectMessage(
            MessageKind::Information,
            QString::fromStdString("Merge Complete: \r\r" + std::to_string(c.merged.size()) +
                                   " Records Merged.\r\rFile Q:\\Voskard\\ANS0613.ABC moved to "
                                   "Q:\\Voskard\\Merged\\20261215103000\\ANS0613.ABC." +
                                   again));
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = "Q:\\Voskard\\ANS0613.ABC";
        o.MergeDmvData = true;
        o.Clock = [] { return kNow; };
        // Run returns the number of answers merged.
        EXPECT_EQ(SrsMerge(*dm, o).Run(), static_cast<int>(c.merged.size()));
        // Every scripted message was shown, none left waiting.
        EXPECT_EQ(user.pending(), 0);

        std::vector<std::string> parties, ksrs;
        for (const std::string& k : ksrRows(*dm)) ksrs.push_back(k.substr(0, 4));
        std::vector<std::string> expectedKsrs;
        for (int n : c.merged) expectedKsrs.push_back(std::to_string(n));
        EXPECT_EQ(ksrs, expectedKsrs);
        // A merged order gets the key and VIN of its answer and one owner party at FRESNO CA
        // 9370i. Order 1002 can expect a name or VIN that the case changed, and further rows after
        // its owner.
        for (int n : {1001, 1002, 1003, 1006}) {
            const bool merged = std::find(c.merged.begin(), c.merged.end(), n) != c.merged.end();
            const std::string now = orderRow(*dm, n);
            if (!merged) {
                EXPECT_EQ(now, before[n]) << n;
                continue;
            }
            const std::string i = std::to_string(n - 1000);
            EXPECT_EQ(now.substr(0, 11), "SL|1300000" + i) << n;
            const std::string vin = n == 1002 ? c.vin1002 : "VIN000000000000" + i + "X";
            EXPECT_NE(now.find("|" + vin + "|"), std::string::npos) << now;
            const std::string name = n == 1002 ? c.name1002 : "OWNER " + std::to_string(n);
            parties.push_back(std::to_string(n) + "|1300000" + i + "|R|" + name +
                              "|||FRESNO|CA|9370" + i);
            if (n == 1002) parties.insert(parties.end(), c.more1002.begin(), c.more1002.end());
        }
        EXPECT_EQ(partyRows(*dm), parties);
        // Read to its end: it moves whatever it held.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace

namespace {

// One run stopped early or refused outright. messages holds the error text then the information
// text, "" where that kind is not shown. stored is Run's result, and moved says whether the file
// leaves the data folder.
struct StopCase {
    const char* what;
    std::string file;
    int stopAfter;                      // answers merged before the stop is asked for; -1 never
    std::vector<std::string> messages;  // error, then information texts ("" none)
    int stored;
    bool moved;
};

TEST(SrsMergeRuns, StopArchivesAndManyErrors) {
    std::vector<std::string> missing;
    // Twenty-five headers, controls 000010-000034, naming orders 5010-5034, none of which exist.
    for (int i = 10; i < 35; ++i)
        missing.push_back(recordLine("0000" + std::to_string(i), "IR",
                                     {{15, "121526"}, {67, std::to_string(5000 + i)}}));
    // Every refusal is in the message, however many (the box scrolls).
    std::string manyErrors;
    for (int i = 10; i < 35; ++i)
        manyErrors +=
            std::string(i > 10 ? "\n" : "") + "Order Number: " + std::to_string(5000 + i) +
            " not found.  Unable to Merge Record (130000" + std::to_string(i) + " in ANS0613.ABC)";
    // A file beginning with these four bytes is refused as an archive with no closing message and
    // stays. A file whose answers are all refused still moves.
    const StopCase cases[] = {
        {"the answer archive",
         std::string("PK\x03\x04", 4) + "DMVOUT",
         -1,
         {"File Q:\\Voskard\\ANS0613.ABC is an answer archive; only the answer files extracted "
          "from it can be merged.",
          ""},
         0,
         false},
        {"more errors than a screen holds",
         joinedLines(missing, "\r\n"),
         -1,
         {manyErrors,
          "Merge Complete: \r\r0 Records Merged.\r\rFile Q:\\Voskard\\ANS0613.ABC moved to "
          "Q:\\Voskard\\Merged\\20261215103000\\ANS0613.ABC."},
         0,
         true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}, {1002, "SL", "CA"}, {1003, "SL", "CA"}});
        const std::string file = ws.dataFolder() + "ANS0613.ABC";
        writeBytes(file, c.file);
        if (!c.messages[0].empty())
            user.expectMessage(MessageKind::Error, QString::fromStdString(c.messages[0]));
        if (!c.messages[1].empty())
            user.expectMessage(MessageKind::Information, QString::fromStdString(c.messages[1]));
        // parts and steps record the progress calls; stopRequested compares steps with stopAfter.
        int parts = -1, steps = 0;
        MergeProgress p;
        p.start = [&](int n) { parts = n; };
        p.step = [&] { ++steps; };
        p.stopRequested = [&] { return c.stopAfter >= 0 && steps >= c.stopAfter; };
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = "Q:\\Voskard\\ANS0613.ABC";
        o.Clock = [] { return kNow; };
        EXPECT_EQ(SrsMerge(*dm, o, p).Run(), c.stored);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(std::filesystem::exists(file), !c.moved);
    }
}

// Stopped by Cancel after its first answer, then run again, ticked or not: every order has the
// rows of one merge, and the file moves once it was merged whole.
TEST(SrsMergeRuns, AMergeStoppedAndRunAgainStoresEachAnswerOnce) {
    // The stop and the second run behave the same with Replace off and on.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Replace KSR Records" : "not ticked");
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}, {1002, "SL", "CA"}, {1003, "SL", "CA"}});
        const std::string file = ws.dataFolder() + "ANS0613.ABC";
        writeBytes(file, joinedLines(threeAnswers(), "\r\n"));
        user.expectMessage(MessageKind::Information,
                           "Merge Not Complete: \r\r1 Records Merged.\r\rStopped after answer 1 "
                           "of 3.\r\rFile Q:\\Voskard\\ANS0613.ABC stays where it is; merging it "
                           "again stores the rest.")
            .expectMessage(MessageKind::Information,
                           "Merge Complete: \r\r2 Records Merged.\r1 Records already stored, "
                           "passed over.\r\rFile Q:\\Voskard\\ANS0613.ABC moved to "
                           "Q:\\Voskard\\Merged\\20261215103000\\ANS0613.ABC.");
        int parts = -1, steps = 0;
        MergeProgress p;
        p.start = [&](int n) { parts = n; };
        p.step = [&] { ++steps; };
        // Asks to stop once one answer has stepped.
        p.stopRequested = [&] { return steps >= 1; };
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = "Q:\\Voskard\\ANS0613.ABC";
        o.ReplaceKsrs = replace;
        o.Clock = [] { return kNow; };
        EXPECT_EQ(SrsMerge(*dm, o, p).Run(), 1);
        // start was called with the file's answer count, 3.
        EXPECT_EQ(parts, 3);
        // Order 1002 still has no key after the stop.
        EXPECT_EQ(orderRow(*dm, 1002).substr(0, 4), "SL||");
        EXPECT_TRUE(std::filesystem::exists(file));

        // The second run without progress passes over 000001 and merges the other two. Each order
        // ends with exactly one KSR row and one owner party, and the file moves.
        EXPECT_EQ(SrsMerge(*dm, o).Run(), 2);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(ksrRows(*dm), (std::vector<std::string>{"1001|13000001|1|20261215|F",
                                                          "1002|13000002|2|20261215|F",
                                                          "1003|13000003|3|20261215|F"}));
        EXPECT_EQ(partyRows(*dm),
                  (std::vector<std::string>{"1001|13000001|R|OWNER 1001|||FRESNO|CA|93701",
                                            "1002|13000002|R|OWNER 1002|||FRESNO|CA|93702",
                                            "1003|13000003|R|OWNER 1003|||FRESNO|CA|93703"}));
        for (int n : {1001, 1002, 1003})
            EXPECT_EQ(orderRow(*dm, n).substr(0, 13),
                      "SL|1300000" + std::to_string(n - 1000) + "|1");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace

namespace {

// Writes answers 1..answers, each a header and an A2, all naming the same order.
std::string oneAnswerFile(int answers, int order) {
    std::string text;
    for (int i = 1; i <= answers; ++i) {
        char control[12];  // wide enough for any int
        // "%06d" pads to six digits, and 10001 gives "010001", so its key is 13010001.
        std::snprintf(control, sizeof control, "%06d", i);
        text += recordLine(control, "IR", {{15, "121526"}, {67, std::to_string(order)}}) + "\r\n";
        text += recordLine(control, "A2", {{9, "OWNER"}, {69, "FRESNO"}}) + "\r\n";
    }
    return text;
}

// A data folder made before D_LINES was widened: its KSR.DBF holds four digits there.
void narrowKsrTable(const std::string& folder) {
    // Copies KSR.DBF's definition with D_LINES set to width 4, deletes the table, memo and index
    // files, and creates them again. It must run before the module opens the folder.
    datadict::TableDef ksr = *datadict::findTable("KSR.DBF");
    for (datadict::ColumnDef& c : ksr.columns)
        if (c.name == "D_LINES") c.width = 4;
    for (const std::string& f : {ksr.fileName, ksr.memoFile(), ksr.indexFile})
        std::filesystem::remove(folder + f);
    datadict::CreateTableFile(ksr, folder);
    datadict::CreateIndexFile(ksr, folder);
}

TEST(SrsMergeRuns, MoreAnswersThanTheOrdinalColumnOnceHeldAllStore) {
    // One more than a four-digit column can hold.
    constexpr int kAnswers = 10001;
    for (const bool oldFolder : {false, true}) {
        SCOPED_TRACE(oldFolder ? "a data folder made before" : "a new data folder");
        DataFolderFixture ws;
        if (oldFolder) narrowKsrTable(ws.dataFolder());
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}});
        const std::string file = ws.dataFolder() + "ANS0613.ABC";
        writeBytes(file, oneAnswerFile(kAnswers, 1001));
        user.expectMessage(MessageKind::Information,
                           "Merge Complete: \r\r" + QString::number(kAnswers) +
                               " Records Merged.\r\rFile Q:\\Voskard\\ANS0613.ABC moved to "
                               "Q:\\Voskard\\Merged\\20261215103000\\ANS0613.ABC.");
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = "Q:\\Voskard\\ANS0613.ABC";
        o.Clock = [] { return kNow; };
        EXPECT_EQ(SrsMerge(*dm, o).Run(), kAnswers);
        EXPECT_EQ(user.pending(), 0);
        const std::vector<std::string> ksrs = ksrRows(*dm);
        ASSERT_EQ(ksrs.size(), static_cast<size_t>(kAnswers));
        // The 9999th row still shows 9999. The 10001st shows 10001 in a new folder but 9999 where
        // D_LINES is four wide; every answer still gets its row.
        EXPECT_EQ(ksrs[9998], "1001|13009999|9999|20261215|F");
        EXPECT_EQ(ksrs.back(),
                  oldFolder ? "1001|13010001|9999|20261215|F" : "1001|13010001|10001|20261215|F");
        // The order carries the last answer's key.
        EXPECT_EQ(orderRow(*dm, 1001).substr(0, 11), "SL|13010001");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(SrsMergeRuns, TheControlNumberTakesOnlyLettersAndDigitsOfTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/Voskard/ANS0613.ABC", "13"}, {"Q:\\Voskard\\ANS0613.ABC", "13"},
        {"/data/Voskard/A.ASA", "AA"},       {"Q:\\Voskard\\A.ASA", "AA"},
        {"/data/Voskard/B.ABCD", "BA"},      {"/data/Merged/20261215103000/AB.C", "AB"},
        {"Q:\\Voskard\\AB.C", "AB"},
    };
    // Both slash and backslash paths give the same prefix. "ANS0613.ABC" gives "13", and
    // one-letter names such as "A.ASA" give "AA".
    for (const auto& [file, prefix] : cases)
        EXPECT_EQ(SrsMerge::answerKey(file, "000023IR"), std::string(prefix) + "000023") << file;
}

struct NoAnswersCase {
    const char* what;
    std::string name, bytes, message;
};

TEST(SrsMergeRuns, FilesWithoutAnswersAreRefusedAndStay) {
    // An 80-character line in the request form, used as given.
    const std::string requests = std::string(6, ' ') + "1" + std::string(73, 'R');
    const NoAnswersCase cases[] = {
        {"the request file waiting to be sent", "Todays.ABC", requests + requests,
         "File Q:\\Voskard\\Todays.ABC is a request file waiting to be sent; it was not merged or "
         "moved."},
        {"request records under another name", "R0613.abc", requests,
         "File Q:\\Voskard\\R0613.abc is a request file waiting to be sent; it was not merged or "
         "moved."},
        {"requests with a line end added between them", "R0614.abc", requests + "\r\n" + requests,
         "File Q:\\Voskard\\R0614.abc is a request file waiting to be sent; it was not merged or "
         "moved."},
        {"an empty file", "E0613.ABC", "\r\n  \r\n",
         "File Q:\\Voskard\\E0613.ABC is empty; it was not merged or moved."},
    };
    DataFolderFixture ws;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{1001, "SL", "CA"}});
    const std::string before = orderRow(*dm, 1001);
    writeBytes(ws.dataFolder() + "A0613.ABC", oneAnswerFile(1, 1001));
    // A0613.ABC, one real answer, plus the four files below. Request files are not offered; the
    // empty file is offered but refused when merged.
    for (const NoAnswersCase& c : cases) writeBytes(ws.dataFolder() + c.name, c.bytes);
    // Offered: every file but the requests.
    EXPECT_EQ(dmvmerge::srsAnswerFiles(ws.dataFolder(), "ABC"),
              (std::vector<std::string>{"A0613.ABC", "E0613.ABC"}));
    for (const NoAnswersCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedUserDialogs user;
        user.expectMessage(MessageKind::Error, QString::fromStdString(c.message));
        SrsMergeOptions o;
        o.MergeDate = ws.dataFolder() + c.name;
        o.Shown = "Q:\\Voskard\\" + c.name;
        o.Cst = "abc";
        o.Clock = [] { return kNow; };
        EXPECT_EQ(SrsMerge(*dm, o).Run(), 0);
        EXPECT_EQ(user.pending(), 0);
        // Each refused file stays where it is, no order or KSR row changes, and no Merged folder
        // is made.
        EXPECT_TRUE(std::filesystem::exists(o.MergeDate));
        EXPECT_EQ(orderRow(*dm, 1001), before);
        EXPECT_TRUE(ksrRows(*dm).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(ws.dataFolder() + "Merged"));
}

// Links planted in the data folder carry no answer in and none out: an answer file that is a
// link is neither offered nor read, and a "Merged" that is a link keeps the merged file home.
TEST(SrsMergeRuns, LinksInTheDataFolderCarryNoAnswerInOrOut) {
    DataFolderFixture ws;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{1001, "SL", "CA"}});
    const std::string before = orderRow(*dm, 1001);
    const ScratchDir outside;
    const std::string planted = outside.file("answers.txt");
    writeBytes(planted, oneAnswerFile(1, 1001));
    const std::string link = ws.dataFolder() + "L0613.ABC";
    // The link points to a file outside the data folder holding a valid answer for 1001.
    ASSERT_EQ(::symlink(planted.c_str(), link.c_str()), 0);
    // A link is not offered even though its name matches.
    EXPECT_TRUE(dmvmerge::srsAnswerFiles(ws.dataFolder(), "ABC").empty());
    SrsMergeOptions o;
    o.Shown = "L0613.ABC";
    o.Clock = [] { return kNow; };
    {
        ui::ScriptedUserDialogs user;
        // Named as the program names paths.
        user.expectMessage(MessageKind::Error,
                           EXbError(XbMsg::NotARegularFile, {"Q:\\Voskard\\L0613.ABC"}).what());
        // The error names the path in its Windows form, not Shown, and nothing merges.
        o.MergeDate = link;
        EXPECT_EQ(SrsMerge(*dm, o).Run(), 0);
    }
    EXPECT_EQ(orderRow(*dm, 1001), before);
    EXPECT_TRUE(ksrRows(*dm).empty());

    const std::string elsewhere = outside.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    // Merged is now a link to a directory outside the data folder.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (ws.dataFolder() + "Merged").c_str()), 0);
    const std::string file = ws.dataFolder() + "ANS0613.ABC";
    writeBytes(file, oneAnswerFile(1, 1001));
    {
        ui::ScriptedUserDialogs user;
        user.expectMessage(MessageKind::Error,
                           EXbError(XbMsg::NotARegularFile, {"Q:\\Voskard\\Merged"}).what())
            .expectMessage(MessageKind::Information,
                           "Merge Not Complete: \r\r1 Records Merged.\r\rFile ANS0613.ABC stays "
                           "where it is; merging it again stores the rest.");
        o.MergeDate = file;
        o.Shown = "ANS0613.ABC";
        // The answer merges, but the file is not moved through the link. It stays, and the outside
        // directory stays empty.
        EXPECT_EQ(SrsMerge(*dm, o).Run(), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(SrsMergeRuns, AFileAppendedToWhileItMergesStays) {
    DataFolderFixture ws;
    ui::ScriptedUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{1001, "SL", "CA"}, {1002, "SL", "CA"}});
    const std::string file = ws.dataFolder() + "ANS0613.ABC";
    writeBytes(file, oneAnswerFile(1, 1001));
    // A header for order 1002, appended once the merge has read the file.
    const std::string later = recordLine("000002", "IR", {{15, "121526"}, {67, "1002"}}) + "\r\n";
    user.expectMessage(MessageKind::Error,
                       "File ANS0613.ABC changed while it was merged; it stays where it is.")
        .expectMessage(MessageKind::Information,
                       "Merge Not Complete: \r\r1 Records Merged.\r\rFile ANS0613.ABC stays where "
                       "it is; merging it again stores the rest.");
    MergeProgress p;
    // end runs after the answers are merged and before the file would be moved. The append makes
    // the file differ from what was read.
    p.end = [&] { std::ofstream(file, std::ios::binary | std::ios::app) << later; };
    SrsMergeOptions o;
    o.MergeDate = file;
    o.Shown = "ANS0613.ABC";
    o.Clock = [] { return kNow; };
    EXPECT_EQ(SrsMerge(*dm, o, p).Run(), 1);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(ksrRows(*dm), std::vector<std::string>{"1001|13000001|1|20261215|F"});
    // The late answer is not merged in this run: order 1002 keeps no key and the file stays for
    // the next merge.
    EXPECT_EQ(orderRow(*dm, 1002).substr(0, 4), "SL||");
    EXPECT_TRUE(std::filesystem::exists(file));
}

// The download still writes the file's last answer while it merges: that answer waits for the
// next merge, which stores it whole, once.
TEST(SrsMergeRuns, AnAnswerStillBeingWrittenWaitsForTheNextMerge) {
    DataFolderFixture ws;
    ui::SilentUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{1001, "SL", "CA"}, {1002, "SL", "CA"}});
    const std::string file = ws.dataFolder() + "ANS0613.ABC";
    // rest is 000002's A2 line with its CRLF; the file starts without it.
    const std::string whole = oneAnswerFile(2, 1001), rest = whole.substr(whole.rfind("000002A2"));
    writeBytes(file, whole.substr(0, whole.size() - rest.size()));
    MergeProgress p;
    // When the progress reports reading 13000002, its A2 is appended, as a download still writing
    // would do.
    p.reading = [&](const std::string& text) {
        if (text == "Reading + 13000002")
            std::ofstream(file, std::ios::binary | std::ios::app) << rest;
    };
    SrsMergeOptions o;
    o.MergeDate = file;
    o.Clock = [] { return kNow; };
    // The first run stores only 000001. The file is not moved, and it ends up holding both whole
    // answers.
    EXPECT_EQ(SrsMerge(*dm, o, p).Run(), 1);
    EXPECT_EQ(readBytes(file), whole);
    // The second run merges only 000002. Both rows belong to order 1001, and the second row's text
    // includes the A2 written late.
    EXPECT_EQ(SrsMerge(*dm, o).Run(), 1);
    std::vector<std::string> data;
    EXPECT_EQ(ksrRows(*dm, &data), (std::vector<std::string>{"1001|13000001|1|20261215|F",
                                                             "1001|13000002|2|20261215|F"}));
    EXPECT_NE(data.back().find("000002A2"), std::string::npos);
}

}  // namespace

namespace {

// A write that fails anywhere in the answer's storing: the order is stamped exactly when its
// DMV record is there, so an answer refused is requested again.
TEST(SrsMergeRuns, AFailedWriteLeavesTheOrderStampedOnlyWithItsRecord) {
    // Order 1001 and key 13000001 are the order and the answer key this merge stamps.
    expectStampOnlyWithRecord(1001, "13000001", [](DataFolderFixture& ws, TMyDataModule& dm) {
        const std::string file = ws.dataFolder() + "ANS0613.ABC";
        writeBytes(file, oneAnswerFile(1, 1001));
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Clock = [] { return kNow; };
        // The result is not checked; a write may be made to fail anywhere in the run.
        SrsMerge(dm, o).Run();
    });
}

}  // namespace

}  // namespace srs_merge_test
