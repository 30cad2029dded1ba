/*
 * Tests for RrMerge that build vendor response files from tagged lines, write them into a
 * temporary vendor folder, run a merge with a fixed clock, and then check the count Run returns,
 * the dialog messages, the stored KSR, party and order rows, and where the file ends up. The
 * helpers at, lines, seq and rrAnswer lay out each line at its columns. Scripted dialogs expect
 * their messages in the order they are queued, and pending() of 0 shows that each expected message
 * was shown. The cases cover a second merge of the same file, locked orders and tables, damaged or
 * cut files, a stop by Cancel, files that must stay in place, failed writes and expiry reading.
 */
#include "dmv/rr_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "dmv/request_records.h"
#include "dmv/rr_page_layout.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/merge_test_tables.h"
#include "xb_fault.h"

namespace rr_merge_test {

namespace {

using ui::MessageKind;

// A fixed merge time, so archive names can be checked: 2026-12-15 10:30:00 gives
// "20261215103000.qor", and "-2" is added when that name is taken.
const TDateTime kNow = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(10, 30, 0, 0);

// A tagged line: the tag at column 1, each text at its column.
std::string at(std::string tag, const std::vector<std::pair<int, std::string>>& fields = {}) {
    // Columns are 1-based. The tag is padded with spaces up to the column, then the text
    // overwrites from there. For at("SEQ:", {{5,"R000001"},{17,"2001"}}), "SEQ:" already has 4 =
    // 5-1 characters, so R000001 is written at index 4. The line is then padded to 16 characters,
    // and "2001" starts at column 17, giving "SEQ:R000001     2001". Fields are placed in the
    // order given, so a later field can overwrite text from an earlier one.
    for (const auto& [column, text] : fields) {
        if (tag.size() < static_cast<size_t>(column - 1)) tag.resize(column - 1, ' ');
        tag.replace(column - 1, text.size(), text);
    }
    return tag;
}

// Joins the lines with `end` between them and nothing after the last one, so callers add the final
// terminator themselves. An empty vector gives an empty string.
std::string lines(const std::vector<std::string>& l, const char* end = "\r\n") {
    std::string out;
    for (size_t i = 0; i < l.size(); ++i) out += l[i] + (i + 1 < l.size() ? end : "");
    return out;
}

// The header line of every page: the response date at column 18 and the inquiry at column 35.
const std::string kDate = at("DATE OF RESPONSE:", {{18, "12/10/26"}, {35, "INQ00000000000001"}});
// The SEQ line: the control at column 5 and the order number at column 17.
std::string seq(const std::string& control, const std::string& order) {
    return at("SEQ:", {{5, control}, {17, order}});
}

// Two pages with the stop on page 1 and a legal owner without further lines (a "J0:" before any
// owner writes no empty party); a vessel whose expiry is "00/00/00"; an answer whose order
// number is no number; one the file cuts off.
std::string response() {
    // Joined with "\n" alone plus a trailing "\n", not the CRLF the other files use. R000003 comes
    // last and has no DONE, so it is the cut answer, and the order "20X4" of R000004 is the one
    // that is not a number.
    return lines(
               {
                   "J0:",
                   kDate,
                   seq("R000001", "2001"),
                   at("EXP:",
                      {{5, "00/00/26"}, {19, "ABC1234"}, {33, "26"}, {41, "TOYOTA"}, {58, "SD"}}),
                   at("VIN:", {{5, "JT2BG22K1Y0123456"}}),
                   "R/O:JOHN SMITH",
                   "R/O1:123 MAIN ST",
                   "R/OCITY:FRESNO, CA 93721",
                   "L/O:FIRST BANK",
                   "L/OCITY:SACRAMENTO, CA 95814",
                   "E1: DOJ STOP - STOLEN VEHICLE",
                   "MORE",
                   kDate,
                   seq("R000001", "2001"),
                   "B1:SECOND PAGE NOTE",
                   "DONE",
                   kDate,
                   seq("R000002", "2002"),
                   at("EXP:", {{5, "00/00/00"},
                               {19, "CF1234A"},
                               {33, "98"},
                               {41, "BAYLINER"},
                               {58, "VE"},
                               {65, "26"},
                               {68, "04"}}),
                   at("VIN:", {{5, "BL123456789012345"}}),
                   "R/O:ANN LEE",
                   "R/O1:C/O MARINA",
                   "R/O2:5 DOCK RD",
                   "R/OCITY:SANTA CRUZ, CA 95060",
                   "DONE",
                   kDate,
                   seq("R000004", "20X4"),
                   "R/O:BAD SEQ OWNER",
                   "R/OCITY:FRESNO, CA 93701",
                   "DONE",
                   kDate,
                   seq("R000003", "2003"),
                   "R/O:CUT OFF",
                   "R/OCITY:FRESNO, CA 93701",
               },
               "\n") +
           "\n";
}

// The CTRL line of answer 1's stored report. It appears again after MORE, at the head of the
// second page.
const std::string kControl1 = "CTRL: R000001 ASOF: 12/10/26 INQ: INQ00000000000001 REFR: 2001";
// Answer 1's report as the KSR DATA field must hold it: the expiry "00/00/26" appears as "EXP:
// 01/01/26". The stop line carries its own extra CRLF, so once joined, two empty lines stand
// between it and MORE.
const std::string kReport1 =
    lines({kControl1, "", "YR: 26 MAKE: TOYOTA     BTM: SD LIC: ABC1234 VIN: JT2BG22K1Y0123456",
           "EXP: 01/01/26 OCID:  RCID:  SOLD:  CLAS: ", "TYP:  VEH:  BODY:  LOCD:  PWR:  CC: ", "",
           "RO: JOHN SMITH, 123 MAIN ST, FRESNO, CA 93721", "LEGAL OWNER SAME AS REG OWNER", "",
           "DOJ STOP - STOLEN VEHICLE\r\n", "", "MORE", kControl1, "SECOND PAGE NOTE", "", "END"});
// The vessel's report: columns 65 and 68 of its EXP line give "LEN: 26 04", and the expiry
// "00/00/00" is kept as it stands instead of being read as a date.
const std::string kReport2 =
    lines({"CTRL: R000002 ASOF: 12/10/26 INQ: INQ00000000000001 REFR: 2002", "",
           "YR: 98 MAKE: BAYLINER   BTM: VE LIC: CF1234A VIN: BL123456789012345", "LEN: 26 04",
           "EXP: 00/00/00 OCID:  RCID:  SOLD:  CLAS: ", "TYP:  VEH:  BODY:  LOCD:  PWR:  CC: ", "",
           "RO: ANN LEE, C/O MARINA, 5 DOCK RD, SANTA CRUZ, CA 95060",
           "LEGAL OWNER SAME AS REG OWNER", "", "END"});

// Joins fields with '|', the form orderRow returns, to build expected order rows.
std::string row(const std::vector<std::string>& f) {
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) out += (i ? "|" : "") + f[i];
    return out;
}

// Keeps one data folder and its open module for each case, rebuilt by fresh(). The vendor and
// archive folders sit under the fixture's temporary folder.
class RrMergeTest : public ::testing::Test {
  protected:
    // A new data folder with three orders; `autoCancel` turns "Auto Cancel Bill" on.
    void fresh(bool autoCancel) {
        // The module is released before the fixture it was opened from, and only then is a new
        // fixture made.
        dm_.reset();
        ws_.reset();
        ws_ = std::make_unique<DataFolderFixture>();
        dm_ = ws_->openModule();
        insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}, {2003, "SL", "CA"}});
        // A party under another control (R000009) on order 2001. The expected party rows keep it
        // first and live after every merge, so the merge only touches parties under the control it
        // stores.
        insertPartyRow(2001, "R000009", "R", "OTHER ANSWER");
        TXbDataSet& company = dm_->tbCompany;
        company.First();
        company.Edit();
        // With "000100", order 2001, whose answer holds a DOJ stop, is expected with hold "CB"
        // instead of "HH".
        company.FieldByName("IDBLOCK").SetAsString(autoCancel ? "000100" : "000000");
        company.Post();
        vendor_ = ws_->tempFolder() + "rr";
        archive_ = ws_->tempFolder() + "archive";
        std::filesystem::create_directories(vendor_);
    }

    // The file moved away once more, under the archive name `moved`; nothing when it stays.
    std::string closing(int stored, int already, const std::string& moved) {
        // The expected closing text. For example, closing(2, 0, "20261215103000.qor") gives "Merge
        // Complete: \r\r2 Records Merged.\r\rFile <vendor>/RESPONSE.MVR moved to
        // <archive>/20261215103000.qor.", followed by the line naming order 2003. An empty `moved`
        // turns it into "Merge Not Complete" with the file staying.
        std::string text = "Merge " + std::string(moved.empty() ? "Not " : "") + "Complete: \r\r" +
                           std::to_string(stored) + " Records Merged.";
        // The passed-over line appears only when `already` is not zero.
        if (already)
            text += "\r" + std::to_string(already) + " Records already stored, passed over.";
        // Order 2003's answer is cut off: it is named to be requested again.
        return text + "\r\rFile " + vendor_ + "/RESPONSE.MVR " +
               (moved.empty() ? "stays where it is; merging it again stores the rest."
                              : "moved to " + archive_ + "/" + moved + ".") +
               "\r\rNo whole answer came for these orders; request them again: 2003.";
    }

    // The response is written again on every call, so a second merge finds the file even after the
    // first moved it to the archive. Returns the count Run() gives.
    int merge(bool mergeData, const std::string& closingText, const char* lockedControl = nullptr) {
        writeBytes(vendor_ + "/RESPONSE.MVR", response());
        // The file's errors in one message.
        const std::string locked =
            lockedControl ? "File " + vendor_ +
                                "/RESPONSE.MVR holds answers refused for a passing reason (a lock, "
                                "a full disk); it stays where it is.\nError Adding KSR Record "
                                "with: " +
                                lockedControl +
                                " in RESPONSE.MVR: it could not be stored: Record is locked by "
                                "another user.\n"
                          : "";
        // Queued in order: one Error message holding every refusal of the file, then the closing
        // Information. The optional lock refusal comes first, and the number and cut refusals for
        // R000004 and R000003 come in every run.
        user_
            .expectMessage(MessageKind::Error,
                           QString::fromStdString(
                               locked + "Error Adding KSR Record with: R000004, order 20X4, in "
                                        "RESPONSE.MVR: its order number is not a number.\n"
                                        "Error Adding KSR Record with: R000003, order 2003, in "
                                        "RESPONSE.MVR: the file cuts it before its DONE."))
            .expectMessage(MessageKind::Information, QString::fromStdString(closingText));
        RrMergeOptions o;
        o.ResponseFile = vendor_ + "/RESPONSE.MVR";
        o.ArchiveFolder = archive_;
        o.MergeDmvData = mergeData;
        // A fixed clock, so the archive name does not depend on when the test runs.
        o.Clock = [] { return kNow; };
        return RrMerge(*dm_, o).Run();
    }

    ui::ScriptedUserDialogs user_;
    // Declared before dm_, so when the fixture is destroyed the module goes before the data folder
    // fixture, in the same order fresh() uses.
    std::unique_ptr<DataFolderFixture> ws_;
    std::unique_ptr<TMyDataModule> dm_;
    std::string vendor_, archive_;
};

// One run of ResponseMergedTwice: its trace label, whether DMV data is merged into the orders, and
// the Auto Cancel Bill setting.
struct RrCase {
    const char* what;
    bool mergeData, autoCancel;
};

// Each case merges the file, then merges it again after changing the stored first record. The
// second run must pass over both answers and write no party or order byte.
TEST_F(RrMergeTest, ResponseMergedTwice) {
    for (const RrCase& c :
         {RrCase{"plain", false, false},
          RrCase{"merge data, auto cancel, orders tab on short liens", true, true}}) {
        SCOPED_TRACE(c.what);
        fresh(c.autoCancel);
        // Both order tables are filtered to holds starting with 'S'. Order 2001's hold "LL" falls
        // outside that filter, yet its expected row below is updated, so the merge reaches orders
        // the filter hides.
        if (c.mergeData)
            for (TXbDataSet* ds : {&dm_->tbOrders, &dm_->tbSingleOrder}) {
                ds->SetFilter("LEFT(HOLD,1) = 'S'");
                ds->SetFiltered(true);
            }
        // Two answers are stored (R000001 and R000002). The file has no answers refused for a
        // passing reason, so it is moved to the archive under kNow's name.
        EXPECT_EQ(merge(c.mergeData, closing(2, 0, "20261215103000.qor")), 2);
        EXPECT_EQ(folderEntries(archive_), std::vector<std::string>{"20261215103000.qor"});
        EXPECT_EQ(folderEntries(vendor_), std::vector<std::string>{});

        const std::vector<std::string> parties = {
            "2001|R000001|R|JOHN SMITH||123 MAIN ST|FRESNO|CA|93721",
            "2001|R000001|L|FIRST BANK|||SACRAMENTO|CA|95814",
            "2002|R000002|R|ANN LEE|C/O MARINA|5 DOCK RD|SANTA CRUZ|CA|95060"};
        // The earlier R000009 party stays first, followed by 2001's owner and legal owner and
        // 2002's owner with both address lines. The "J0:" line before any header adds no party.
        std::vector<std::string> expected = {"2001|R000009|R|OTHER ANSWER|||||"};
        expected.insert(expected.end(), parties.begin(), parties.end());
        EXPECT_EQ(partyRows(*dm_), expected);

        std::vector<std::string> data;
        // 20261210 is the answer's "DATE OF RESPONSE:12/10/26".
        const std::vector<std::string> ksrs = {"2001|R000001|-1|20261210|T",
                                               "2002|R000002|-1|20261210|T"};
        EXPECT_EQ(ksrRows(*dm_, &data), ksrs);
        EXPECT_EQ(data, (std::vector<std::string>{kReport1, kReport2}));

        // Plate, year and make are filled in only when DMV data is merged. The two-digit years
        // "26" and "98" become 2026 and 1998. The fourth column holds the response date and the
        // fifth the expiry: "00/00/26" becomes 20260101, while "00/00/00" leaves order 2002 with
        // none. Order 2003, whose answer was cut, stays untouched.
        const bool m = c.mergeData;
        auto orders = [&](const std::string& rerun1, const std::string& rerun2) {
            return std::vector<std::string>{
                row({c.autoCancel ? "CB" : "HH", "R000001", rerun1, "20261210", "20260101", "SD",
                     m ? "ABC1234" : "", "", m ? "2026" : "0", m ? "TOYOTA" : "", "CA", "", ""}),
                row({"SB", "R000002", rerun2, "20261210", "", "VE", m ? "CF1234A" : "", "",
                     m ? "1998" : "0", m ? "BAYLINER" : "", "CA", "26 04", ""}),
                row({"SL", "", "0", "", "", "", "", "", "0", "", "CA", "", ""})};
        };
        auto orderRows = [&] {
            return std::vector<std::string>{orderRow(*dm_, 2001), orderRow(*dm_, 2002),
                                            orderRow(*dm_, 2003)};
        };
        // After the first merge, both answered orders show "1" in the rerun column.
        EXPECT_EQ(orderRows(), orders("1", "1"));

        // Again, the first record as a merge stored it when the order already had an expiry
        // ("00/00/26" as the answer gives it): both answers are stored already and passed over,
        // whatever their orders hold now; nothing of them is written again.
        std::string asRead = kReport1;
        // 13 is the length of "EXP: 01/01/26". The stored first report is rewritten with the raw
        // expiry, so the second merge must still see that answer as already stored even though the
        // bytes differ.
        asRead.replace(asRead.find("EXP: 01/01/26"), 13, "EXP: 00/00/26");
        TXbDataSet& ksr = dm_->tbKSRs;
        ksr.First();
        rec::editAndPost(ksr, false, [&] { rec::putText(ksr, "DATA", asRead); });
        // A snapshot of the party table, used to show that the second merge writes none of it.
        const std::string partiesBefore = readBytes(ws_->dataFolder() + "RPI.DBF");
        // The second merge stores nothing and passes over two answers. The first archive name is
        // taken, so the file moves under "-2".
        EXPECT_EQ(merge(c.mergeData, closing(0, 2, "20261215103000-2.qor")), 0);
        EXPECT_EQ(folderEntries(archive_),
                  (std::vector<std::string>{"20261215103000-2.qor", "20261215103000.qor"}));
        // The party table has the same bytes as before, and the KSR data and orders are unchanged.
        EXPECT_EQ(readBytes(ws_->dataFolder() + "RPI.DBF"), partiesBefore);
        data.clear();
        EXPECT_EQ(ksrRows(*dm_, &data), ksrs);
        EXPECT_EQ(data, (std::vector<std::string>{asRead, kReport2}));
        EXPECT_EQ(orderRows(), orders("1", "1"));
    }
}

// Another open holds order 2002's lock, so that answer is refused for a passing reason. Nothing of
// it is written, and the file stays in the vendor folder.
TEST_F(RrMergeTest, AnOrderLockedElsewhereWritesNothingOfItsAnswer) {
    fresh(false);
    const std::string before = orderRow(*dm_, 2002);
    // ASSERT_TRUE below stops the test if the lock could not be taken, since the refusal message
    // depends on it.
    OrderLockHolder other(dm_->tbSingleOrder.DatabaseName(), 2002);
    ASSERT_TRUE(other.holding());
    // Only R000001 is stored. The message names "R000002, order 2002," as the locked answer, and
    // the closing says the file stays.
    EXPECT_EQ(merge(false, closing(1, 0, ""), "R000002, order 2002,"), 1);
    other.release();
    EXPECT_EQ(folderEntries(vendor_), std::vector<std::string>{"RESPONSE.MVR"});
    EXPECT_EQ(orderRow(*dm_, 2002), before);
    EXPECT_EQ(ksrRows(*dm_), std::vector<std::string>{"2001|R000001|-1|20261210|T"});
    // The count 3 shows that no party of order 2002's answer was written.
    EXPECT_EQ(partyRows(*dm_).size(), 3u);  // the earlier party and the two of order 2001
}

}  // namespace

namespace {

// One answer of order 200n: its header, a vehicle, an owner and a lienholder, "DONE".
std::vector<std::string> rrAnswer(int n, bool done = true, const std::string& expiry = "06/30/27") {
    // n must be one digit for the control and order to take their form: n=1 gives R000001 and
    // 2001, zip codes 93701 and 95811. Its indices, used by the cases below, are 0 date, 1 SEQ, 2
    // EXP, 3 R/O, 4 R/OCITY, 5 L/O, 6 L/OCITY and, when done, 7 DONE.
    const std::string i = std::to_string(n);
    std::vector<std::string> l = {
        kDate,
        seq("R00000" + i, "200" + i),
        at("EXP:", {{5, expiry}, {19, "PLATE" + i}, {33, "03"}, {41, "HONDA"}, {58, "SD"}}),
        "R/O:OWNER 200" + i,
        "R/OCITY:FRESNO, CA 9370" + i,
        "L/O:BANK 200" + i,
        "L/OCITY:SACRAMENTO, CA 9581" + i};
    // Without DONE the answer is left open, so callers can add MORE, further lines or nothing, to
    // cut it.
    if (done) l.push_back("DONE");
    return l;
}

// Writes the lines as the vendor's response in a folder of `ws` and merges it.
int mergeResponseLines(DataFolderFixture& ws, TMyDataModule& dm,
                       const std::vector<std::string>& file) {
    // Writes the lines with a CRLF after each one and merges with no Shown name, so messages name
    // the real file. Returns the number of answers stored.
    const std::string vendor = ws.tempFolder() + "rr";
    std::filesystem::create_directories(vendor);
    writeBytes(vendor + "/RESPONSE.MVR", lines(file) + "\r\n");
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.ArchiveFolder = ws.tempFolder() + "archive";
    o.Clock = [] { return kNow; };
    return RrMerge(dm, o).Run();
}

// Concatenates line lists in order, to build a file from whole answers and pieces.
std::vector<std::string> answers(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::string kCut1 =
    "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: the file cuts it before "
    "its DONE.";

// One awkward file: which orders must get their answer and the single Error text expected. When
// owner2002 differs from its default, the file's "L/O:BANK 2002" also gets a TAB (see the loop).
struct AwkwardRrCase {
    const char* what;
    std::string file;
    std::vector<int> merged;  // the orders that get their answer
    std::string errors;       // the one error message, empty when none
    std::string owner2002 = "OWNER 2002";
};

// In every case each order either gets its whole answer (KSR, hold kept, two parties) or keeps its
// row byte for byte. The file is always moved, and the orders left without an answer are named in
// the closing.
TEST(RrMergeAwkwardFiles, OnlyWholeAnswersChangeOnlyTheirOwnOrders) {
    std::vector<std::string> nul = rrAnswer(2);
    // Index 3 is "R/O:OWNER 2002", and index 5 of it is the 'W'. The expected owner "O NER 2002"
    // shows the NUL stored as a space.
    nul[3][5] = '\0';  // "R/O:O\0NER 2002"
    // Answer 1 left open and followed by MORE: a first page whose later page never comes.
    std::vector<std::string> lostPage = rrAnswer(1, false);
    lostPage.push_back("MORE");
    // Order 2002's answer without its "R/O:" line; a second page of it, its remarks only.
    std::vector<std::string> withoutOwner = rrAnswer(2);
    withoutOwner[3] = "R/O1:4417 ELM HOLLOW RD";
    const std::vector<std::string> secondPage = {kDate,
                                                 seq("R000002", "2002"),
                                                 "E1:STATUS OF 2002",
                                                 "J1:BUYER:BUYER OF 2002",
                                                 "J5:     STOCKTON CA",
                                                 "DONE"};
    std::vector<std::string> withoutSeq = rrAnswer(2), withoutHeader = rrAnswer(2);
    withoutSeq.erase(withoutSeq.begin() + 1);
    // withoutSeq drops index 1 (SEQ). withoutHeader drops indices 0 and 1 (DATE and SEQ).
    withoutHeader.erase(withoutHeader.begin(), withoutHeader.begin() + 2);
    std::string damaged = lines(answers({rrAnswer(1), rrAnswer(2), rrAnswer(3)})) + "\r\n";
    damaged[damaged.find("L/O:BANK 2002")] = '\0';
    // Tags with their parity bit set: "R/O:" of the second answer, "R/OCITY:" of the third.
    std::string highBytes = lines(answers({rrAnswer(1), rrAnswer(2), rrAnswer(3)})) + "\r\n";
    highBytes[highBytes.find("R/O:OWNER 2002") + 2] = '\xCF';
    highBytes[highBytes.find("R/OCITY:FRESNO, CA 93703") + 4] = '\xC9';
    // Cut after its FC: line; the next answer lost its DATE and SEQ lines.
    std::vector<std::string> fcOnly = {kDate, seq("R000001", "2001"), "FC:"}, fcFirst = rrAnswer(2);
    fcFirst.erase(fcFirst.begin(), fcFirst.begin() + 2);
    // The second answer has lost its DATE and SEQ lines, and an FC: line follows directly after
    // the first answer's FC:.
    fcFirst.insert(fcFirst.begin(), "FC:");
    // Blocks without their last line: the owner's city; the first of two buyers' city.
    std::vector<std::string> noOwnerCity = rrAnswer(2), buyers = rrAnswer(2, false);
    noOwnerCity.erase(noOwnerCity.begin() + 4);
    buyers.insert(buyers.end(),
                  {"J1:BUYER:FIRST BUYER", "J1:BUYER:SECOND BUYER", "J5:     STOCKTON CA", "DONE"});
    // Order 2001's answer cut inside its owner's block, order 2002's tail after it.
    const std::vector<std::string> one = rrAnswer(1), two = rrAnswer(2);
    const std::vector<std::string> cutInBlock(one.begin(), one.begin() + 4),
        tailOf2(two.begin() + 5, two.end());
    // A second, different first page under the same SEQ.
    std::vector<std::string> twoFirstPages = rrAnswer(2, false), otherFirst = rrAnswer(2);
    otherFirst[3] = "R/O:OTHER OWNER";
    twoFirstPages.push_back("MORE");
    // Answer 2's first page ends with MORE, and it is followed by a new header and a full first
    // page with a different owner.
    twoFirstPages.insert(twoFirstPages.end(), otherFirst.begin(), otherFirst.end());
    const AwkwardRrCase cases[] = {
        {"an owner's block without its R/OCITY: line",
         lines(answers({rrAnswer(1), noOwnerCity, rrAnswer(3)})) + "\r\n",
         {2001, 2003},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: line 13 (L/O:) "
         "comes before the R/OCITY: line that ends the block of R/O:."},
        {"two buyers, the first without its J5: line",
         lines(answers({rrAnswer(1), buyers, rrAnswer(3)})) + "\r\n",
         {2001, 2003},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: line 17 "
         "(J1:BUYER:) comes before the J5: line that ends the block of J1:BUYER:."},
        {"an answer cut inside a block, another's tail after it: both orders are named",
         lines(answers({cutInBlock, tailOf2, rrAnswer(3)})) + "\r\n",
         {2003},
         "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: line 5 (L/O:) "
         "comes before the R/OCITY: line that ends the block of R/O:."},
        {"a second, different first page under one SEQ",
         lines(answers({rrAnswer(1), twoFirstPages, rrAnswer(3)})) + "\r\n",
         {2001, 2003},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: its page 2 is a "
         "second first page: it holds an EXP: or R/O: line (line 24)."},
        {"cut before DONE, the next answer's header follows",
         lines(answers({rrAnswer(1, false), rrAnswer(2), rrAnswer(3)})) + "\r\n",
         {2002, 2003},
         kCut1},
        {"the last page lost after MORE",
         lines(answers({lostPage, rrAnswer(2), rrAnswer(3)})) + "\r\n",
         {2002, 2003},
         kCut1},
        {"cut before DONE and sent again whole",
         lines(answers({rrAnswer(1, false), rrAnswer(1), rrAnswer(2), rrAnswer(3)})) + "\r\n",
         {2001, 2002, 2003},
         kCut1},
        {"cut after its first page and sent again whole",
         lines(answers({lostPage, rrAnswer(1), rrAnswer(2), rrAnswer(3)})) + "\r\n",
         {2001, 2002, 2003},
         "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: its first page "
         "comes again."},
        {"DONE and the next answer's SEQ lost",
         lines(answers({rrAnswer(1, false), withoutSeq, rrAnswer(3)})) + "\r\n",
         {2003},
         kCut1 + "\nUnable to Post Order. Line 9 in RESPONSE.MVR: EXP: comes before any SEQ: "
                 "line.\nError Adding KSR Record with: line 9 in RESPONSE.MVR: its header is "
                 "missing."},
        {"DONE and the next answer's header lines lost",
         lines(answers({rrAnswer(1, false), withoutHeader, rrAnswer(3)})) + "\r\n",
         {2003},
         "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: its page holds a "
         "second EXP: line (line 8).\nError Adding KSR Record with: line 8 in RESPONSE.MVR: its "
         "header is missing."},
        {"an answer whose R/O: line is lost: its owner's further lines stand alone",
         lines(answers({rrAnswer(1), withoutOwner, rrAnswer(3)})) + "\r\n",
         {2001, 2003},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: line 12 (R/O1:) "
         "comes without the first line of its block, R/O:, before it in its page."},
        {"a later page of another answer after a first page that ended with MORE",
         lines(answers({lostPage, secondPage, rrAnswer(3)})) + "\r\n",
         {2003},
         "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: the file cuts it "
         "before its DONE.\nError Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: "
         "its first page is missing: its page follows another answer's MORE and holds no EXP: "
         "or R/O: line."},
        {"a later page alone",
         lines(answers({rrAnswer(1), secondPage, rrAnswer(3)})) + "\r\n",
         {2001, 2003},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: its first page is "
         "missing: its page holds no EXP: or R/O: line."},
        {"a page that starts without its header lines",
         lines(answers({lostPage, {"E1:STRAY STATUS", "DONE"}, rrAnswer(2), rrAnswer(3)})) + "\r\n",
         {2002, 2003},
         "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: line 9 (E1:) begins "
         "a page without its DATE OF RESPONSE: and SEQ: lines.\nError Adding KSR Record with: "
         "line 9 in RESPONSE.MVR: its header is missing."},
        {"a control byte in place of a tag's first byte",
         damaged,
         {2001, 2003},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: line 14 is "
         "damaged."},
        {"a tag with a byte outside the printable range",
         highBytes,
         {2001},
         "Error Adding KSR Record with: R000002, order 2002, in RESPONSE.MVR: line 12 is "
         "damaged.\nError Adding KSR Record with: R000003, order 2003, in RESPONSE.MVR: line 21 "
         "is damaged."},
        {"cut after FC:, the next answer's DATE and SEQ lost",
         lines(answers({fcOnly, fcFirst, rrAnswer(3)})) + "\r\n",
         {2003},
         "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: its page holds a "
         "second FC: line (line 4).\nError Adding KSR Record with: line 4 in RESPONSE.MVR: its "
         "header is missing."},
        {"a file that starts inside an answer",
         lines(answers({{"R/O:NOBODY", "R/OCITY:FRESNO, CA 93700", "DONE"},
                        rrAnswer(1),
                        rrAnswer(2),
                        rrAnswer(3)})) +
             "\r\n",
         {2001, 2002, 2003},
         "Error Adding KSR Record with: line 1 in RESPONSE.MVR: its header is missing."},
        {"lines ended by CR alone",
         lines(answers({rrAnswer(1), rrAnswer(2), rrAnswer(3)}), "\r") + "\r",
         {2001, 2002, 2003},
         ""},
        {"a NUL and a TAB in the owner lines",
         lines(answers({rrAnswer(1), nul, rrAnswer(3)})) + "\n",
         {2001, 2002, 2003},
         "",
         "O NER 2002"},
    };
    // Each case runs in its own data folder, so no case sees another's rows.
    for (const AwkwardRrCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        // The three orders were requested: those left without a whole answer are named.
        const TDateTime requested = dates::EncodeDate(2026, 12, 9);
        insertOrders({{2001, "SL", "CA", 0, "", "", requested},
                      {2002, "SL", "CA", 0, "", "", requested},
                      {2003, "SL", "CA", 0, "", "", requested}});
        std::map<int, std::string> before;
        for (int n : {2001, 2002, 2003}) before[n] = orderRow(*dm, n);
        // Lists the orders missing from `merged`, joined with ", ". For example, merged {2003}
        // gives "2001, 2002".
        std::string again;
        for (int n : {2001, 2002, 2003})
            if (std::find(c.merged.begin(), c.merged.end(), n) == c.merged.end())
                again += (again.empty() ? "" : ", ") + std::to_string(n);
        if (!again.empty())
            again = "\r\rNo whole answer came for these orders; request them again: " + again + ".";
        const std::string vendor = ws.tempFolder() + "rr", archive = ws.tempFolder() + "archive";
        std::filesystem::create_directories(vendor);
        std::string file = c.file;
        // Replaces the 8 characters "L/O:BANK" with "L/O:B\tNK", which has the same length. The
        // expected bank "B NK 2002" shows the TAB stored as a space.
        if (c.owner2002 != "OWNER 2002") file.replace(file.find("L/O:BANK 2002"), 8, "L/O:B\tNK");
        writeBytes(vendor + "/RESPONSE.MVR", file);

        if (!c.errors.empty())
            user.expectMessage(MessageKind::Error, QString::fromStdString(c.errors));
        // The closing names the file by Shown, in its Windows form, but names the archive by its
        // real path.
        user.expectMessage(
            MessageKind::Information,
            QString::fromStdString("Merge Complete: \r\r" + std::to_string(c.merged.size()) +
                                   " Records Merged.\r\rFile F:\\RR\\RESPONSE.MVR "
                                   "moved to " +
                                   archive + "/20261215103000.qor." + again));
        RrMergeOptions o;
        o.ResponseFile = vendor + "/RESPONSE.MVR";
        o.Shown = "F:\\RR\\RESPONSE.MVR";
        o.ArchiveFolder = archive;
        o.Clock = [] { return kNow; };
        // The return value is the number of orders that got their answer.
        EXPECT_EQ(RrMerge(*dm, o).Run(), static_cast<int>(c.merged.size()));
        EXPECT_EQ(user.pending(), 0);

        std::vector<std::string> parties, ksrs;
        // KSR rows are expected in the order of `merged`, each with the control matching its
        // order.
        for (int n : c.merged)
            ksrs.push_back(std::to_string(n) + "|R00000" + std::to_string(n - 2000) +
                           "|-1|20261210|T");
        EXPECT_EQ(ksrRows(*dm), ksrs);
        for (int n : {2001, 2002, 2003}) {
            const bool merged = std::find(c.merged.begin(), c.merged.end(), n) != c.merged.end();
            if (!merged) {
                EXPECT_EQ(orderRow(*dm, n), before[n]) << n;
                continue;
            }
            const std::string i = std::to_string(n - 2000);
            // The first 10 characters show the hold kept as "SL" and the control written to the
            // order.
            EXPECT_EQ(orderRow(*dm, n).substr(0, 10), "SL|R00000" + i) << n;
            const std::string owner = n == 2002 ? c.owner2002 : "OWNER " + std::to_string(n);
            const std::string bank = n == 2002 && c.owner2002 != "OWNER 2002"
                                         ? "B NK 2002"
                                         : "BANK " + std::to_string(n);
            parties.push_back(std::to_string(n) + "|R00000" + i + "|R|" + owner +
                              "|||FRESNO|CA|9370" + i);
            parties.push_back(std::to_string(n) + "|R00000" + i + "|L|" + bank +
                              "|||SACRAMENTO|CA|9581" + i);
        }
        // Each merged order adds its owner and lienholder in that order. Orders left unmerged add
        // no party.
        EXPECT_EQ(partyRows(*dm), parties);
        // The vendor folder is empty: the file was moved in every case, refusals included.
        EXPECT_EQ(folderEntries(vendor), std::vector<std::string>{});
    }
}

}  // namespace

namespace {

// A response that cannot be moved to the archive (a file has the archive's place) stays, and
// the message names it as the office picked it.
TEST(RrMergeRuns, AResponseThatCannotBeMovedIsNamedAsPicked) {
    // A file sits where the archive's parent folder would be, so the archive cannot be created.
    // The answer is still stored and counted, the file keeps its bytes, and the message names it
    // by its Shown path.
    DataFolderFixture ws;
    ui::SilentUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{2001, "SL", "CA"}});
    const std::string vendor = ws.tempFolder() + "rr", taken = ws.tempFolder() + "taken";
    std::filesystem::create_directories(vendor);
    writeBytes(taken, "a file");
    const std::string response = lines(answers({rrAnswer(1)})) + "\r\n";
    writeBytes(vendor + "/RESPONSE.MVR", response);
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.Shown = "F:\\RR\\RESPONSE.MVR";
    o.ArchiveFolder = taken + "/Archive";
    o.Clock = [] { return kNow; };
    EXPECT_EQ(RrMerge(*dm, o).Run(), 1);
    const std::string shown = user.messages().join("\n").toStdString();
    EXPECT_NE(shown.find("Unable to Move File F:\\RR\\RESPONSE.MVR."), std::string::npos) << shown;
    EXPECT_EQ(readBytes(vendor + "/RESPONSE.MVR"), response);
}

// Stopped by Cancel after its first answer, then run again: every order has the rows of one
// merge, and the file moves once it was merged whole.
TEST(RrMergeRuns, AMergeStoppedAndRunAgainStoresEachAnswerOnce) {
    // The first run stops after one answer and keeps the file in place. The second run stores the
    // other two, passes over the first without rewriting its order, and moves the file.
    DataFolderFixture ws;
    ui::ScriptedUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{2001, "SL", "CA"}, {2002, "SL", "CA"}, {2003, "SL", "CA"}});
    // The archive on the program's drive: the closing message names it so, as the SRS merge
    // names its Merged folder.
    const std::string vendor = ws.tempFolder() + "rr",
                      archive = paths::mapWindowsPath("Q:\\Voskard\\Archive");
    std::filesystem::create_directories(vendor);
    // Expiries "00/00/27": the merge reads them as 1 January 2027 and gives the orders that
    // date, so the orders differ between the two runs while the answers do not.
    writeBytes(vendor + "/RESPONSE.MVR",
               lines(answers(
                   {rrAnswer(1, true, "00/00/27"), rrAnswer(2, true, "00/00/27"), rrAnswer(3)})) +
                   "\r\n");
    user.expectMessage(MessageKind::Information,
                       "Merge Not Complete: \r\r1 Records Merged.\r\rStopped after answer 1 of "
                       "3.\r\rFile F:\\RR\\RESPONSE.MVR stays where it is; merging it again "
                       "stores the rest.")
        .expectMessage(MessageKind::Information,
                       QString::fromStdString("Merge Complete: \r\r2 Records Merged.\r1 Records "
                                              "already stored, passed over.\r\rFile "
                                              "F:\\RR\\RESPONSE.MVR moved to "
                                              "Q:\\Voskard\\Archive\\20261215103000.qor."));
    // parts takes the count start() announces; steps counts the calls to step().
    int parts = -1, steps = 0;
    MergeProgress p;
    p.start = [&](int n) { parts = n; };
    p.step = [&] { ++steps; };
    // Asks to stop once one step has been made, so the merge ends after answer 1 of 3.
    p.stopRequested = [&] { return steps >= 1; };
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.Shown = "F:\\RR\\RESPONSE.MVR";
    o.ArchiveFolder = archive;
    o.Clock = [] { return kNow; };
    EXPECT_EQ(RrMerge(*dm, o, p).Run(), 1);
    EXPECT_EQ(parts, 3);
    // "SL||" shows order 2002 without a control: nothing of its answer was stored.
    EXPECT_EQ(orderRow(*dm, 2002).substr(0, 4), "SL||");
    EXPECT_EQ(folderEntries(vendor), std::vector<std::string>{"RESPONSE.MVR"});
    std::vector<std::string> stored;
    // Keeps the first run's KSR data to compare with the record after the second run.
    ksrRows(*dm, &stored);
    const std::string order1 = orderRow(*dm, 2001);
    // The "00/00/27" expiry was read as 20270101 on order 2001.
    EXPECT_NE(order1.find("|20270101|"), std::string::npos) << order1;

    // Without a progress object the second run goes to the end: answers 2 and 3 are stored and
    // answer 1 is passed over.
    EXPECT_EQ(RrMerge(*dm, o).Run(), 2);
    EXPECT_EQ(user.pending(), 0);
    std::vector<std::string> ksrs, parties;
    for (int n : {2001, 2002, 2003}) {
        const std::string i = std::to_string(n - 2000);
        ksrs.push_back(std::to_string(n) + "|R00000" + i + "|-1|20261210|T");
        parties.push_back(std::to_string(n) + "|R00000" + i + "|R|OWNER " + std::to_string(n) +
                          "|||FRESNO|CA|9370" + i);
        parties.push_back(std::to_string(n) + "|R00000" + i + "|L|BANK " + std::to_string(n) +
                          "|||SACRAMENTO|CA|9581" + i);
        // The first 12 characters show the hold kept, the control and a rerun of 1 on every order,
        // 2001 included, since the passed-over answer left its order as the first run wrote it.
        EXPECT_EQ(orderRow(*dm, n).substr(0, 12), "SL|R00000" + i + "|1") << n;
    }
    std::vector<std::string> data;
    EXPECT_EQ(ksrRows(*dm, &data), ksrs);
    // The stored record was not replaced, and it still reads "EXP: 01/01/27".
    EXPECT_EQ(data[0], stored[0]);  // passed over: the record as the first run stored it
    EXPECT_NE(data[0].find("EXP: 01/01/27"), std::string::npos);
    EXPECT_EQ(orderRow(*dm, 2001), order1);
    EXPECT_EQ(partyRows(*dm), parties);
    EXPECT_EQ(folderEntries(vendor), std::vector<std::string>{});
}

// An answer cut after each of its lines, the rest of the next answer following from a line
// before the place the cut one reached (the file lost the one's end and the other's start):
// the page holds lines in an order or a number its layout does not allow, so nothing of the
// other answer is stored on the cut one's order, whatever the line of the cut.
TEST(RrMergeAwkwardFiles, AnAnswerCutAtEachLineTakesNothingOfTheNext) {
    // One answer holding each of these tags once, in layout order, so every kind of line can be
    // the cut point.
    auto full = [](int n) {
        const std::string i = std::to_string(n);
        return std::vector<std::string>{
            kDate,
            seq("R00000" + i, "200" + i),
            "FC: 0" + i,
            at("EXP:", {{5, "00/00/27"}, {19, "PLATE" + i}, {33, "03"}, {41, "HONDA"}, {58, "SD"}}),
            at("VIN:", {{5, "1HGCM82633A00435" + i}}),
            at("ENG#:", {{6, "ENGINE" + i}}),
            at("SOLD:", {{6, "01/02/20"}, {21, "PS"}}),
            at("TYPE:", {{6, "01"}, {13, "AU"}}),
            at("OWNER ISS:", {{11, "01/02/20"}, {28, "01/02/21"}}),
            "R/O:OWNER 200" + i,
            "R/O1:" + i + " MAIN ST",
            "R/OCITY:FRESNO, CA 9370" + i,
            "L/O:BANK 200" + i,
            "L/OCITY:SACRAMENTO, CA 9581" + i,
            "E1:STATUS 200" + i,
            "J1:BUYER:BUYER 200" + i,
            "J5:     STOCKTON CA",
            "FEE CALC: 200" + i,
            "DONE"};
    };
    const std::vector<std::string> one = full(1), two = full(2);
    // one has 19 lines (DONE at index 18). cut runs from 2 to 17, so the kept part always has DATE
    // and SEQ and never reaches FEE CALC or DONE.
    for (size_t cut = 2; cut + 1 < one.size(); ++cut) {
        // Where the other answer resumes: its last line of a place before the cut one's last.
        const rrpage::Entry& last = rrpage::entryOf(one[cut - 1]);
        // Picks the last line of `two` whose place is nonzero and before the place of the cut
        // answer's last kept line. If none qualifies, resume stays 0 and the other answer follows
        // whole from its DATE line.
        size_t resume = 0;
        for (size_t j = 0; j < two.size(); ++j) {
            const rrpage::Entry& e = rrpage::entryOf(two[j]);
            if (e.place != 0 && e.place < last.place) resume = j;
        }
        SCOPED_TRACE("cut after " + one[cut - 1] + ", resumed at " + two[resume]);
        DataFolderFixture ws;
        ui::SilentUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{2001, "SL", "CA"}, {2002, "SL", "CA"}, {2003, "SL", "CA"}});
        const std::string before = orderRow(*dm, 2001);
        std::vector<std::string> file(one.begin(), one.begin() + static_cast<long>(cut));
        // The file holds the cut answer, the rest of answer 2 from `resume`, then answer 3 whole.
        file.insert(file.end(), two.begin() + static_cast<long>(resume), two.end());
        const std::vector<std::string> three = full(3);
        file.insert(file.end(), three.begin(), three.end());
        const int stored = mergeResponseLines(ws, *dm, file);

        // Order 2001 keeps every byte, answer 3 is always the last KSR, and the count returned
        // matches the KSR rows.
        EXPECT_EQ(orderRow(*dm, 2001), before);
        const std::vector<std::string> ksrs = ksrRows(*dm);
        EXPECT_EQ(ksrs.back(), "2003|R000003|-1|20261210|T");
        EXPECT_EQ(static_cast<int>(ksrs.size()), stored);
        for (const std::string& k : ksrs) EXPECT_NE(k.substr(0, 5), "2001|");
        for (const std::string& p : partyRows(*dm)) {
            EXPECT_NE(p.substr(0, 5), "2001|") << p;
            // A party mentioning 2002 may only belong to order 2002, so no line of answer 2 lands
            // on another order.
            EXPECT_EQ(p.find("2002") != std::string::npos, p.substr(0, 5) == "2002|") << p;
        }
        // The first message must be a refusal naming the cut answer, R000001.
        ASSERT_FALSE(user.messages().empty());
        EXPECT_TRUE(user.messages().front().startsWith(
            "Error Adding KSR Record with: R000001, order 2001, in RESPONSE.MVR: "))
            << user.messages().front().toStdString();
    }
}

// A later page sent twice byte for byte, at the end or before a further page: the answer is
// stored as the vendor meant it, its remarks and buyer once, byte for byte as without the repeat.
TEST(RrMergeAwkwardFiles, ALaterPageSentTwiceIsStoredOnce) {
    // Answer 2's first page, closed with MORE so later pages under the same SEQ follow.
    std::vector<std::string> first = rrAnswer(2, false);
    first.push_back("MORE");
    const std::vector<std::string> second = {kDate, seq("R000002", "2002"), "E1:STATUS OF 2002",
                                             "J1:BUYER:BUYER OF 2002", "J5:     STOCKTON CA"},
                                   third = {kDate, seq("R000002", "2002"), "G1:THIRD PAGE"};
    const std::vector<std::string> more = {"MORE"}, done = {"DONE"};
    struct Case {
        const char* what;
        std::vector<std::string> once, twice;
    };
    // Each case pairs a file with a file that repeats one later page. Both must store the same
    // data and parties.
    const Case cases[] = {
        {"the last page twice", answers({first, second, done}),
         answers({first, second, more, second, done})},
        {"a middle page twice", answers({first, second, more, third, done}),
         answers({first, second, more, second, more, third, done})},
    };
    // Each merge runs in a fresh data folder. Only the closing message may be shown, so the repeat
    // raises no error.
    auto merge = [](const std::vector<std::string>& file, std::vector<std::string>& data,
                    std::vector<std::string>& parties) {
        DataFolderFixture ws;
        ui::SilentUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{2002, "SL", "CA"}});
        EXPECT_EQ(mergeResponseLines(ws, *dm, file), 1);
        EXPECT_EQ(user.messages().size(), 1u);  // the closing message alone
        ksrRows(*dm, &data);
        parties = partyRows(*dm);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> dataOnce, dataTwice, partiesOnce, partiesTwice;
        merge(c.once, dataOnce, partiesOnce);
        merge(c.twice, dataTwice, partiesTwice);
        EXPECT_EQ(dataTwice, dataOnce);
        EXPECT_EQ(partiesTwice, partiesOnce);
        // The buyer comes from the J1:/J5: block on the repeated page, and it is counted once.
        EXPECT_EQ(partiesOnce.size(), 3u);  // owner, bank, buyer
    }
}

// Another workstation holds KSR.DBF's append lock: the answer is refused before anything of it
// is written (RPI.DBF keeps every byte, the order its stamp), the refusal names the table as
// the program names it, the response stays, and a merge after the lock is gone stores it.
TEST(RrMergeRuns, AnAnswerRefusedUnderAHeldKsrLockWritesNothing) {
    DataFolderFixture ws;
    ui::ScriptedUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{2001, "SL", "CA"}});
    insertPartyRow(2001, "R000001", "R", "EARLIER OWNER");
    const std::string vendor = ws.tempFolder() + "rr", archive = ws.tempFolder() + "archive";
    std::filesystem::create_directories(vendor);
    writeBytes(vendor + "/RESPONSE.MVR", lines(rrAnswer(1)) + "\r\n");
    const std::string rpi = ws.dataFolder() + "RPI.DBF";
    const std::string partiesBefore = readBytes(rpi), orderBefore = orderRow(*dm, 2001);

    // A second open of KSR.DBF with the module's lock protocol, standing in for another
    // workstation.
    TXbDataSet other;
    other.SetDatabaseName(ws.dataFolder());
    other.SetTableName("KSR.DBF");
    other.SetIndexFiles({"KSR.CDX"});
    other.SetLockProtocol(dm->tbKSRs.LockProtocol());
    other.Open();
    // ASSERT_TRUE stops the test if the header lock was not taken, since the refusal below depends
    // on it.
    ASSERT_TRUE(other.Handler()->LockHeader());
    // The refusal names the table as Q:\Voskard\KSR.DBF, the program's name for it, not the test's
    // temporary path. The file stays because the reason may pass.
    user.expectMessage(MessageKind::Error,
                       QString::fromStdString(
                           "File F:\\RR\\RESPONSE.MVR holds answers refused for a passing reason "
                           "(a lock, a full disk); it stays where it is.\nError Adding KSR Record "
                           "with: R000001, order 2001, in RESPONSE.MVR: it could not be stored: "
                           "Can not Lock file Q:\\Voskard\\KSR.DBF."))
        .expectMessage(MessageKind::Information,
                       "Merge Not Complete: \r\r0 Records Merged.\r\rFile F:\\RR\\RESPONSE.MVR "
                       "stays where it is; merging it again stores the rest.");
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.Shown = "F:\\RR\\RESPONSE.MVR";
    o.ArchiveFolder = archive;
    o.Clock = [] { return kNow; };
    EXPECT_EQ(RrMerge(*dm, o).Run(), 0);
    EXPECT_EQ(user.pending(), 0);
    // RPI.DBF is byte for byte unchanged and order 2001 keeps its row, so nothing was written
    // before the refusal.
    EXPECT_EQ(readBytes(rpi), partiesBefore);
    EXPECT_EQ(orderRow(*dm, 2001), orderBefore);
    EXPECT_TRUE(ksrRows(*dm).empty());
    EXPECT_EQ(folderEntries(vendor), std::vector<std::string>{"RESPONSE.MVR"});

    // Closing the other open drops its lock, so the next run can append.
    other.Close();
    user.expectMessage(MessageKind::Information,
                       QString::fromStdString("Merge Complete: \r\r1 Records Merged.\r\rFile "
                                              "F:\\RR\\RESPONSE.MVR moved to " +
                                              archive + "/20261215103000.qor."));
    EXPECT_EQ(RrMerge(*dm, o).Run(), 1);
    EXPECT_EQ(user.pending(), 0);
    // The earlier party under the same control now has type "D". The two parties of the answer
    // follow it.
    EXPECT_EQ(partyRows(*dm),
              (std::vector<std::string>{"2001|R000001|D|EARLIER OWNER|||||",
                                        "2001|R000001|R|OWNER 2001|||FRESNO|CA|93701",
                                        "2001|R000001|L|BANK 2001|||SACRAMENTO|CA|95811"}));
    EXPECT_EQ(orderRow(*dm, 2001).substr(0, 12), "SL|R000001|1");
}

}  // namespace

namespace {

// One file that must stay in the vendor folder. appended makes the test write to it while it
// merges, and messages holds the Error text first, then the closing if there is one.
struct StayingCase {
    const char* what;
    std::string bytes;
    bool appended;  // written to while it merges
    std::vector<std::string> messages;
    int stored;
};

// In each case the file stays where it is, no archive folder is created, and order 2002 gets
// nothing.
TEST(RrMergeRuns, AResponseAppendedToEmptyOrAnInquiryStays) {
    RequestOrder inquiry;
    inquiry.Order = 2001;
    inquiry.Hold = "SV";
    inquiry.Vin = "1HGCM82633A004352";
    inquiry.Customer = "ACME";
    const StayingCase cases[] = {
        {"appended to",
         lines(rrAnswer(1)) + "\r\n",
         true,
         {"File F:\\RR\\RESPONSE.MVR changed while it was merged; it stays where it is.",
          "Merge Not Complete: \r\r1 Records Merged.\r\rFile F:\\RR\\RESPONSE.MVR stays where "
          "it is; merging it again stores the rest."},
         1},
        {"empty",
         " \r\n",
         false,
         {"File F:\\RR\\RESPONSE.MVR is empty; it was not merged or moved."},
         0},
        {"the inquiry waiting to be sent",
         rrInquiryLine(inquiry, "CLERK") + rrInquiryLine(inquiry, "CLERK"),
         false,
         {"File F:\\RR\\RESPONSE.MVR is a request file waiting to be sent; it was not merged or "
          "moved."},
         0},
    };
    for (const StayingCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{2001, "SL", "CA"}, {2002, "SL", "CA"}});
        const std::string vendor = ws.tempFolder() + "rr", file = vendor + "/RESPONSE.MVR";
        std::filesystem::create_directories(vendor);
        writeBytes(file, c.bytes);
        user.expectMessage(MessageKind::Error, QString::fromStdString(c.messages[0]));
        if (c.messages.size() > 1)
            user.expectMessage(MessageKind::Information, QString::fromStdString(c.messages[1]));
        MergeProgress p;
        // end() runs as the merge's progress ends. In the appended case it adds answer 2 to the
        // file, so the merge sees the file changed after it was read.
        p.end = [&] {
            if (c.appended)
                std::ofstream(file, std::ios::binary | std::ios::app)
                    << lines(rrAnswer(2)) + "\r\n";
        };
        RrMergeOptions o;
        o.ResponseFile = file;
        o.Shown = "F:\\RR\\RESPONSE.MVR";
        o.ArchiveFolder = ws.tempFolder() + "archive";
        o.Clock = [] { return kNow; };
        EXPECT_EQ(RrMerge(*dm, o, p).Run(), c.stored);
        EXPECT_EQ(user.pending(), 0);
        // Only the appended case stores one answer, the one read before the append.
        EXPECT_EQ(ksrRows(*dm).size(), static_cast<size_t>(c.stored));
        EXPECT_EQ(orderRow(*dm, 2002).substr(0, 4), "SL||");
        EXPECT_EQ(folderEntries(vendor), std::vector<std::string>{"RESPONSE.MVR"});
        // Not even the appended case, which stored an answer, creates the archive folder.
        EXPECT_FALSE(std::filesystem::exists(o.ArchiveFolder));
    }
}

}  // namespace

namespace {

// A write that fails anywhere in the answer's storing: the order is stamped exactly when its
// DMV record is there, so an answer refused is requested again.
TEST(RrMergeRuns, AFailedWriteLeavesTheOrderStampedOnlyWithItsRecord) {
    // The lambda runs one whole merge of answer 1 on the folder and module it is given. The helper
    // checks order 2001 and control R000001.
    expectStampOnlyWithRecord(2001, "R000001", [](DataFolderFixture& ws, TMyDataModule& dm) {
        const std::string vendor = ws.tempFolder() + "rr";
        std::filesystem::create_directories(vendor);
        writeBytes(vendor + "/RESPONSE.MVR", lines(rrAnswer(1)) + "\r\n");
        RrMergeOptions o;
        o.ResponseFile = vendor + "/RESPONSE.MVR";
        o.ArchiveFolder = ws.tempFolder() + "archive";
        o.Clock = [] { return kNow; };
        RrMerge(dm, o).Run();
    });
}

}  // namespace

namespace {

// An expiry is stored as the answer holds it, or as the one day reader reads it: "00/00/yy"
// is 1 January of its year; anything else after "00/00/" stays as it stands and gives the order
// no expiry.
TEST(RrMergeRuns, AnExpiryIsStoredAsTheAnswerHoldsIt) {
    // Each case gives the expiry in the answer, the text expected in the stored report, and the
    // expected order field after the response date.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"00/00/27", "EXP: 01/01/27 ", "|20270101|"},
        {"00/00/AB", "EXP: 00/00/AB ", "||"},
        {"00/00/2 ", "EXP: 00/00/2  ", "||"},
    };
    for (const auto& [expiry, report, orderExp] : cases) {
        SCOPED_TRACE(expiry);
        DataFolderFixture ws;
        ui::SilentUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{2001, "SL", "CA"}});
        const std::string vendor = ws.tempFolder() + "rr";
        std::filesystem::create_directories(vendor);
        writeBytes(vendor + "/RESPONSE.MVR", lines(rrAnswer(1, true, expiry)) + "\r\n");
        RrMergeOptions o;
        o.ResponseFile = vendor + "/RESPONSE.MVR";
        o.ArchiveFolder = ws.tempFolder() + "archive";
        o.Clock = [] { return kNow; };
        EXPECT_EQ(RrMerge(*dm, o).Run(), 1);
        std::vector<std::string> data;
        ksrRows(*dm, &data);
        ASSERT_EQ(data.size(), 1u);
        EXPECT_NE(data[0].find(report), std::string::npos) << data[0];
        const std::string order = orderRow(*dm, 2001);
        // HOLD, REQNO, RERUN, EXPDATE, then EXP.
        EXPECT_NE(order.find("|20261210" + std::string(orderExp)), std::string::npos) << order;
    }
}

}  // namespace

}  // namespace rr_merge_test
