#include "app/backup/table_files.h"

#include <gtest/gtest.h>

#include <QDate>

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
    for (const auto& c : cases) EXPECT_EQ(backup::proposedBackupName(c.date), c.name);
}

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

}  // namespace
