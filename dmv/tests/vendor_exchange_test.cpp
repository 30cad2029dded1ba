/*
 * Checks the dmvx helpers one by one: two-digit year expansion and answer-date parsing against the
 * clock, and which company codes may name files. It also covers moves and folders that take the
 * next free name instead of replacing one, the Windows form used in move errors, and the vendor
 * settings with their defaults.
 */
#include "dmv/vendor_exchange.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths/windows_path.h"
#include "platform/tests/support/scratch_dir.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/scripted/test_application.h"
#include "support/merge_test_tables.h"
#include "xb_data_folder.h"

namespace vendor_exchange_test {

namespace {

namespace fs = std::filesystem;

// model and answer are the full years expected for yy under each pivot at that clock year.
struct YearCase {
    int year;  // the clock's year
    int yy;
    int model, answer;
};

TEST(VendorExchange, TwoDigitYearsAroundBothPivots) {
    // The model pivot reaches one year past the clock and the answer pivot five. At 2026, 27
    // becomes 2027 but 28 becomes 1928 for a model year, while answer years run to 2031 and 32
    // becomes 1932.
    const YearCase cases[] = {
        {2026, 27, 2027, 2027}, {2026, 28, 1928, 2028}, {2026, 31, 1931, 2031},
        {2026, 32, 1932, 1932}, {2026, 0, 2000, 2000},  {2026, 99, 1999, 1999},
        {2030, 31, 2031, 2031}, {2030, 32, 1932, 2032}, {2030, 35, 1935, 2035},
        {2030, 36, 1936, 1936},
    };
    for (const YearCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " " + std::to_string(c.yy));
        // The last moment of the year and the first give the same century.
        for (TDateTime now :
             {dates::EncodeDate(c.year, 1, 1), dates::EncodeDate(c.year, 12, 31) + 0.99}) {
            EXPECT_EQ(dmvx::fullModelYear(c.yy, now), c.model);
            EXPECT_EQ(dmvx::fullAnswerYear(c.yy, now), c.answer);
        }
        char text[16];
        // The same two digits written as a June 30 answer date, read with a June clock, must land
        // in the answer year's century.
        std::snprintf(text, sizeof text, "06/30/%02d", c.yy);
        const auto date = dmvx::readAnswerDate(text, dates::EncodeDate(c.year, 6, 1));
        ASSERT_TRUE(date);
        EXPECT_EQ(*date, dates::EncodeDate(c.answer, 6, 30));
    }
    const TDateTime now = dates::EncodeDate(2026, 12, 15);
    // A leap day is accepted in a leap year. Each bad text breaks the exact mm/dd/yy form or names
    // a day that does not exist.
    EXPECT_EQ(*dmvx::readAnswerDate("02/29/28", now), dates::EncodeDate(2028, 2, 29));
    for (const char* bad :
         {"02/29/27", "13/01/26", "00/00/26", "1/1/26", "01-01-26", "01/01/2026", "", "AB/01/26"})
        EXPECT_FALSE(dmvx::readAnswerDate(bad, now)) << bad;
}

TEST(VendorExchange, CompanyCodesThatMayNameFiles) {
    ui::testApplication();
    // Codes of 1 to 10 letters or digits pass. Empty, 11 characters, a listed file extension in
    // any letter case, or a dot, slash, space or backslash fail.
    for (const char* good : {"ABC", "abc1", "Q", "ABCDEFGHIJ"})
        EXPECT_TRUE(dmvx::companyCodeNamesFiles(good)) << good;
    for (const char* bad : {"", "ABCDEFGHIJK", "DBF", "cdx", "Fpt", "DBT", "NDX", "NTX", "MDX",
                            "TXT", "TRN", "mvr", "QOR", "ZIP", "A.B", "../X", "A B", "A\\B"})
        EXPECT_FALSE(dmvx::companyCodeNamesFiles(bad)) << bad;
    ui::ScriptedUserDialogs user;
    // checkCompanyCode shows the error for a refused code and returns false; an accepted code
    // shows nothing.
    user.expectMessage(ui::MessageKind::Error, "Company Code DBF cannot be used as a file name.");
    EXPECT_FALSE(dmvx::checkCompanyCode("DBF"));
    EXPECT_TRUE(dmvx::checkCompanyCode("ABC"));
}

TEST(VendorExchange, MovesNeverReplaceAFile) {
    ScratchDir scratch;
    const std::string from = scratch.file("in"), to = scratch.file("out");
    fs::create_directory(from);
    // timeStamp writes yyyymmddhhnnss, zero-padded, so 9:05:07 ends the stamp as 090507.
    EXPECT_EQ(dmvx::timeStamp(dates::EncodeDate(2024, 2, 3) + dates::EncodeTime(9, 5, 7, 0)),
              "20240203090507");
    for (int i = 0; i < 3; ++i) {
        writeBytes(from + "/response.mvr", "answer " + std::to_string(i));
        // Found in any letter case.
        const std::string peer = dmvx::peerFile(from, "RESPONSE.MVR");
        EXPECT_EQ(fs::path(peer).filename(), "response.mvr");
        // The first move takes the bare stamp, then -2 and -3, so no earlier answer is replaced;
        // the sorted listing puts the suffixed names first.
        ASSERT_TRUE(dmvx::moveUnique(peer, to, "20240203090507", ".qor"));
    }
    EXPECT_EQ(folderEntries(to),
              (std::vector<std::string>{"20240203090507-2.qor", "20240203090507-3.qor",
                                        "20240203090507.qor"}));
    EXPECT_EQ(folderEntries(from), std::vector<std::string>{});
    // A name taken in another letter case is taken too.
    fs::rename(to + "/20240203090507.qor", to + "/20240203090507.QOR");
    writeBytes(from + "/x", "x");
    // The .QOR spelling still holds the bare name and -2 and -3 are taken, so the next move gets
    // -4.
    EXPECT_EQ(fs::path(*dmvx::moveUnique(from + "/x", to, "20240203090507", ".qor")).filename(),
              "20240203090507-4.qor");
    // A source that does not exist gives no result.
    EXPECT_FALSE(dmvx::moveUnique(from + "/missing", to, "s", ".qor"));

    const std::string merged = scratch.file("Merged");
    fs::create_directory(merged);
    const XbDataFolder mergedFolder(merged);
    // Two calls with the same stamp make two folders, the second suffixed -2.
    const auto first = dmvx::makeUniqueFolder(mergedFolder, "20240203090507");
    const auto second = dmvx::makeUniqueFolder(mergedFolder, "20240203090507");
    ASSERT_TRUE(first && second);
    writeBytes(from + "/A0613.ABC", "a");
    EXPECT_TRUE(dmvx::moveInto(from + "/A0613.ABC", first->Path()));
    writeBytes(from + "/A0613.ABC", "b");
    EXPECT_FALSE(dmvx::moveInto(from + "/A0613.ABC", first->Path()));  // never over the earlier one
    EXPECT_EQ(folderEntries(merged),
              (std::vector<std::string>{"20240203090507-2/", "20240203090507/"}));
}

// A file that cannot be moved is named as the office knows it, in its Windows form.
TEST(VendorExchange, AFailedMoveNamesTheFileInItsWindowsForm) {
    ScratchDir scratch;
    // Mapping drive F onto the scratch folder lets the local path be shown in its F: form. The
    // mapping is cleared afterwards so later tests do not see it.
    paths::setDriveRoot('F', scratch.path());
    ui::ScriptedUserDialogs user;
    user.expectMessage(ui::MessageKind::Error, "Unable to Move File F:\\RR\\RESPONSE.MVR.");
    dmvx::reportMoveFailure(scratch.file("RR/RESPONSE.MVR"));
    paths::clearDriveRoots();
}

TEST(VendorExchange, VendorSettingsAndTheirDefaults) {
    ScratchDir scratch;
    const std::string ini = scratch.file("Claimdesk.INI");
    writeBytes(ini, "[Database]\r\nDrive=C\r\n");
    dmvx::VendorSettings s = dmvx::readVendorSettings(ini);
    // With only Drive set, the folder and program default under that drive, and the archive
    // defaults to the settings file's folder.
    EXPECT_EQ(s.Folder, "C:\\RR");
    EXPECT_EQ(s.Program, "C:\\RR\\mvrweb.exe");
    EXPECT_EQ(s.Archive, fs::path(ini).parent_path().string());
    EXPECT_EQ(s.localFolder(), paths::driveRoot('C') + "/RR");
    // Section and key names match without regard to letter case, and localArchive maps the Windows
    // path onto the Q drive root.
    writeBytes(ini, "[vendor]\r\nfolder=Q:\\Vendor\\In\r\nArchive=Q:\\Kept\r\n");
    s = dmvx::readVendorSettings(ini);
    EXPECT_EQ(s.Folder, "Q:\\Vendor\\In");
    EXPECT_EQ(s.localArchive(), paths::driveRoot('Q') + "/Kept");
}

}  // namespace

}  // namespace vendor_exchange_test
