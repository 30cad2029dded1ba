#pragma once

#include <map>
#include <string>
#include <vector>

// Runs a built program of the project as a real process (fork and exec, no shell).
struct ToolRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args);
// The table tool of this build.
ToolRun RunXbtool(const std::vector<std::string>& args);
std::string XbtoolPath();
// The table tool under a file size limit (rounded down to 512 bytes): a write past it kills
// the tool, as a kill or a full disk would stop it half-way.
ToolRun RunXbtoolKilledPast(size_t bytes, const std::vector<std::string>& args);

// A fresh folder of this test process, and a shared xBase fixture copied into it, writable.
std::string ToolTempFolder(const std::string& name);
std::string CopySharedFixture(const std::string& name, const std::string& folder);

// The R lines of a reference dump's [records] section, and its K lines by tag name, with dates
// in the tool's form.
std::string DumpRecordLines(const std::string& dumpPath);
// A line of a reference dump with its dates (yyyymmdd) as the tool prints them (mm/dd/yyyy).
std::string InToolDateForm(const std::string& line);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

std::map<std::string, std::string> dumpKeyLines(const std::string& dumpPath);
// Walk lines in the other direction, numbered again.
std::string reversedKeyLines(const std::string& lines);
