/*
 * Exercises TIniFile on files written into a scratch folder. It checks how lines, sections, letter
 * case and numbers are read, that missing or unreadable files give the caller's defaults, and that
 * writes change only the lines they touch and reach the file as they are made. Writes that could
 * add lines of their own throw EIniFileException.
 */
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_dir.h"

namespace ini_file_test {

namespace {

// CRLF line ends, a comment, blanks around a key's name and value, and an empty value. The write
// test expects every line it does not change kept byte for byte.
const char* const kSample =
    "; Telvora settings\r\n"
    "[Database]\r\n"
    "Drive=D\r\n"
    "path = \\Data\\Voskard \r\n"
    "Order=\r\n"
    "\r\n"
    "[PLOVER]\r\n"
    "Order=2044\r\n";

TEST(IniFile, ReadsWithThePlatformRules) {
    ScratchDir dir;
    // The lowercase [database] header at the end is skipped when the section is gathered: the
    // section-values check below stops at Broken=1, and ReadString still returns the first Drive.
    writeFile(dir.file("c.INI"),
              "Stray=before any section\n"
              "[Database]\n"
              "Drive=D\n"
              "  PATH  =  \\Voskard\\Data  \n"
              "Empty=\n"
              ";MVRVendor=SRS\n"
              "this line is broken\n"
              "Drive=E\n"
              "Quoted=\"a b\"\n"
              "[Database\n"
              "Broken=1\n"
              "[ Numbers ]\n"
              "plain=1001\nblanks= 42 \nnegative=-5\nhex=$1F\nhex2=0x10\n"
              "junk=12abc\nempty=\nhuge=99999999999\nsign=-\n"
              "[database]\n"
              "Drive=F\n");
    TIniFile ini(dir.file("c.INI"));
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } strings[] = {
        {"Database", "Drive", "D"},               // the first of two equal keys
        {"DATABASE", "drive", "D"},               // any letter case
        {"Database", "Path", "\\Voskard\\Data"},  // blanks dropped, backslashes kept
        {"Database", "Empty", ""},                // present but blank: empty, not the default
        {"Database", "MVRVendor", "RRR"},         // commented out
        {"Database", "Quoted", "\"a b\""},
        {"Database", "Broken", "1"},   // "[Database" is no section header
        {"Database", "Stray", "RRR"},  // keys before the first section belong to none
        {"Missing", "Drive", "RRR"},
    };
    for (const auto& s : strings)
        EXPECT_EQ(ini.ReadString(s.section, s.key, "RRR"), s.expected) << s.section << "." << s.key;

    // hex=$1F gives 31 and hex2=0x10 gives 16, so both prefixes are read as hexadecimal. Trailing
    // junk, an empty value, a number past the range of int, a lone sign and an absent key all give
    // the default 7.
    const struct {
        const char* key;
        int expected;
    } numbers[] = {{"plain", 1001}, {"blanks", 42}, {"negative", -5}, {"hex", 31}, {"hex2", 16},
                   {"junk", 7},     {"empty", 7},   {"huge", 7},      {"sign", 7}, {"none", 7}};
    for (const auto& n : numbers)
        EXPECT_EQ(ini.ReadInteger("numbers", n.key, 7), n.expected) << n.key;

    // Entries come back as name=value with the blanks dropped and the name spelled as in the file
    // (PATH). The commented line and the line without '=' are left out, and both Drive lines stay
    // in file order.
    EXPECT_EQ(ini.ReadSectionValues("database"),
              (std::vector<std::string>{"Drive=D", "PATH=\\Voskard\\Data", "Empty=", "Drive=E",
                                        "Quoted=\"a b\"", "Broken=1"}));
}

TEST(IniFile, MissingEmptyOrUnreadableFilesGiveTheDefaults) {
    ScratchDir dir;
    writeFile(dir.file("empty.INI"), "");
    // The explicit length of 14 keeps the embedded NUL bytes, where a C string would stop.
    writeFile(dir.file("binary.INI"), std::string("\0\xff[\0]=\n=\n[]\n\xfe=\x01", 14));
    ::mkdir(dir.file("folder.INI").c_str(), 0700);
    // A folder standing where the file should be gives the same defaults as a missing file.
    for (const char* name : {"missing.INI", "empty.INI", "binary.INI", "folder.INI"}) {
        TIniFile ini(dir.file(name));
        EXPECT_EQ(ini.ReadString("Database", "Drive", "C"), "C") << name;
        EXPECT_EQ(ini.ReadString("Database", "Path", "\\Voskard"), "\\Voskard") << name;
        EXPECT_EQ(ini.ReadInteger("Database", "Order", 1001), 1001) << name;
        EXPECT_TRUE(ini.ReadSectionValues("Database").empty()) << name;
    }
}

TEST(IniFile, WritesChangeOneLineAndKeepTheRest) {
    ScratchDir dir;
    const std::string file = dir.file("claimdesk.INI");
    writeFile(file, kSample);
    {
        TIniFile ini(file);
        ini.WriteString("DATABASE", "PATH", "\\Voskard");                // existing key, other case
        ini.WriteInteger("database", "order", 1001);                     // present but blank
        ini.WriteString("Database", "MVRVendor", "SRS");                 // new key in a section
        ini.WriteInteger("JANE", "Order", 1500);                         // new section
        EXPECT_EQ(ini.ReadString("Database", "Path", ""), "\\Voskard");  // reads see writes
    }
    // The changed key keeps its spelling 'path' but loses its blanks. The new key goes after the
    // section's last key and before its blank line, and the new section is appended after a blank
    // line with the file's CRLF ends.
    EXPECT_EQ(readFile(file),
              "; Telvora settings\r\n"
              "[Database]\r\n"
              "Drive=D\r\n"
              "path=\\Voskard\r\n"
              "Order=1001\r\n"
              "MVRVendor=SRS\r\n"
              "\r\n"
              "[PLOVER]\r\n"
              "Order=2044\r\n"
              "\r\n"
              "[JANE]\r\n"
              "Order=1500\r\n");
    TIniFile again(file);
    EXPECT_EQ(again.ReadString("Database", "Path", ""), "\\Voskard");
    EXPECT_EQ(again.ReadInteger("Database", "Order", 0), 1001);
    EXPECT_EQ(again.ReadString("database", "mvrvendor", "RRR"), "SRS");
    EXPECT_EQ(again.ReadInteger("jane", "ORDER", 0), 1500);
    EXPECT_EQ(again.ReadInteger("PLOVER", "Order", 0), 2044);
}

TEST(IniFile, TwoObjectsOnOneFileKeepEachOthersWrites) {
    ScratchDir dir;
    const std::string file = dir.file("shared.INI");
    // Neither object is destroyed before check reads the file. So each write must reach the file
    // when it is made, and second's write must keep the line that first wrote.
    TIniFile first(file), second(file);
    first.WriteInteger("PLOVER", "Order", 1002);
    second.WriteInteger("JANE", "Order", 1500);
    TIniFile check(file);
    EXPECT_EQ(check.ReadInteger("PLOVER", "Order", 0), 1002);
    EXPECT_EQ(check.ReadInteger("JANE", "Order", 0), 1500);
}

TEST(IniFile, FirstWriteMakesTheFile) {
    ScratchDir dir;
    const std::string file = dir.file("new.INI");
    TIniFile(file).WriteInteger("PLOVER", "Order", 1002);
    // A file made from nothing gets bare LF line ends.
    EXPECT_EQ(readFile(file), "[PLOVER]\nOrder=1002\n");
    EXPECT_EQ(TIniFile(file).ReadInteger("plover", "order", 1001), 1002);
}

TEST(IniFile, FailedWritesThrowAndLeaveTheFileAsItWas) {
    ScratchDir dir;
    const std::string file = dir.file("claimdesk.INI");
    writeFile(file, kSample);
    TIniFile ini(file);
    // A line break would smuggle a line of its own into the file.
    EXPECT_THROW(ini.WriteString("Database", "Path", "\\Voskard\r\nDrive=Z"), EIniFileException);
    // A section name holding ']' and a line break is refused too, and neither refused write
    // changes the file.
    EXPECT_THROW(ini.WriteString("User]\n[Database", "Order", "1"), EIniFileException);
    EXPECT_EQ(readFile(file), kSample);

    TIniFile nowhere(dir.file("no-such-folder/claimdesk.INI"));
    try {
        nowhere.WriteInteger("PLOVER", "Order", 1);
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        // The message names the full path that could not be written.
        EXPECT_EQ(e.Message(), "Unable to write to " + dir.file("no-such-folder/claimdesk.INI"));
    }
}

}  // namespace

}  // namespace ini_file_test
