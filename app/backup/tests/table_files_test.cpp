/*
 * Tests the backup's rules for file names. It covers the archive name proposed for a date, which
 * names count as table, index or memo files, whether the archive filter's first masks match the
 * names a backup gets, and which files a restore refuses. Each test runs a table of cases through
 * one function, and the name or label of the case is streamed into the message when a check fails.
 */
#include "app/backup/table_files.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <functional>

namespace table_files_test {

namespace {

TEST(TableFiles, ProposedNameIsTheDateWithPaddedMonthAndDay) {
    const struct {
        QDate date;
        const char* name;
    } cases[] = {
        {QDate(2026, 3, 5), "20260305.zip"},
        {QDate(2026, 12, 31), "20261231.zip"},
        {QDate(1999, 10, 1), "19991001.zip"},
    };
    // Month and day are padded to two digits, so 5 March 2026 gives "20260305.zip" and not
    // "202635.zip".
    for (const auto& c : cases) EXPECT_EQ(backup::proposedBackupName(c.date), c.name);
}

// The cases pin down the rule. Only .dbf, .cdx and .fpt count, in any letter case. The stem before
// the extension must not be empty. A name with a slash, backslash, drive colon, parent reference
// or newline is refused, so a name can never point outside the folder it is restored into.
TEST(TableFiles, OnlyPlainTableIndexAndMemoNamesAreTableFiles) {
    const struct {
        const char* name;
        bool table;
    } cases[] = {
        {"JOB.DBF", true},      {"job.dbf", true},  {"Rpi.Cdx", true},   {"KSR.fpt", true},
        {"a b.dbf", true},      {"x.dbf", true},    {".dbf", false},     {"notes.txt", false},
        {"JOB.DBF.bak", false}, {"JOB.DBT", false}, {"../x.dbf", false}, {"/etc/x.dbf", false},
        {"C:\\x.dbf", false},   {"C:x.dbf", false}, {"a/b.dbf", false},  {"a\\b.dbf", false},
        {"..\\x.dbf", false},   {"x\n.dbf", false}, {"", false},         {"dbf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(backup::isTableFileName(c.name), c.table) << c.name;
}

// The masks of the filter a file box shows first.
QStringList firstFilterMasks() {
    // The filter is a ";;"-separated list of entries like "Caption (masks)"; only the entry before
    // the first ";;" is taken.
    const QString first = QString(backup::kArchiveFilter).section(";;", 0, 0);
    // The greedy capture runs to the last closing parenthesis, and the masks inside are split on
    // spaces.
    const QRegularExpressionMatch m = QRegularExpression("\\((.*)\\)").match(first);
    return m.captured(1).split(' ', Qt::SkipEmptyParts);
}

// The restore box lists a backup as the backup box proposes it, or as a name typed without an
// extension becomes.
TEST(TableFiles, TheRestoreBoxListsEveryBackupTheBackupBoxWrites) {
    const QStringList masks = firstFilterMasks();
    for (const QString& name :
         {QString::fromStdString(backup::proposedBackupName(QDate(2026, 3, 5))),
          QString("monday.qor")})
        EXPECT_TRUE(QDir::match(masks, name)) << name.toStdString();
    // A bare table file must not match, so the restore box never offers loose tables as backups.
    EXPECT_FALSE(QDir::match(masks, "JOB.DBF"));
}

}  // namespace

// The one rule of what a restore takes, as Backup and Restore both ask it.
TEST(TableFiles, ARestoreRefusesOnlyFilesThatCannotGoWithTheirTable) {
    // No file is found beside any table, as in an empty target folder.
    const auto none = [](const std::string&) { return false; };
    const struct Case {
        const char* label;
        std::vector<std::string> names;
        // Tells whether a file of this name already sits where the restored table goes.
        std::function<bool(const std::string&)> beside;
        // The expected text of refusedList: entries joined by ", ", each with its reason in
        // parentheses, and empty when nothing is refused.
        std::string refused;
    } cases[] = {
        {"whole sets", {"JOB.DBF", "JOB.CDX", "JOB.FPT", "copy.dbf", "copy.fpt"}, none, ""},
        {"a memo without its table",
         {"JOB.DBF", "JOB.CDX", "JOB.FPT", "OLDJOB.FPT"},
         none,
         "OLDJOB.FPT (without OLDJOB.DBF)"},
        {"a name twice", {"CONTROL.DBF", "control.dbf"}, none, "control.dbf (twice)"},
        {"a table of the program without its index, and so its memo",
         {"JOB.DBF", "JOB.FPT"},
         none,
         "JOB.DBF (without JOB.CDX), JOB.FPT (without JOB.DBF)"},
        {"an index beside the table where it goes",
         {"copy.dbf"},
         [](const std::string& name) { return name == "copy.CDX"; },
         "copy.dbf (without copy.CDX)"},
    };
    // A program table such as JOB.DBF needs its index. A copy like copy.dbf needs one only when an
    // index of that name already sits beside it. A memo whose table is refused is refused too, and
    // a name repeated in another case is reported at its second appearance.
    for (const Case& c : cases)
        EXPECT_EQ(backup::refusedList(backup::refusedFiles(c.names, c.beside)), c.refused)
            << c.label;
}

}  // namespace table_files_test
