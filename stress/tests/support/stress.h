#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TableWithIndexes;

// How many times longer than the CI run (CLAIMDESK_STRESS_SCALE, at least 1).
int StressScale();

// Runs `work` in a child process; the child ends with status 0, or 1 after printing the
// message of whatever `work` threw.
pid_t RunChild(const std::function<void()>& work);
// Waits for the child; true when it ended normally with status 0.
bool ChildSucceeded(pid_t pid);

// Runs the built xbtool with the arguments; its exit status, its output in `output`.
int RunXbtool(const std::vector<std::string>& args, std::string& output);

// A memo of its own length and bytes for each (process, sequence), crossing block edges.
std::string StressMemo(int process, int sequence);

// A record's NAME for (process, sequence).
std::string StressName(int process, int sequence);

// A FoxPro table S.DBF with memos (PROC, SEQ, NAME, NOTES) and its production index: PROCSEQ
// (one key per record), NAME, SEQ (descending) and THIRDS (SEQ FOR MOD(SEQ,3)=0).
std::string MakeStressTable(const std::string& folder);

// Opens the table shared with its index and appends the records first..first+count-1 of
// process `p`; stops early once `stop` (a file name) exists. An append refused because another
// writer held the locks too long is tried again, as a user answers Retry.
void AppendStressRecords(const std::string& path, int p, int count, int first = 1,
                         const std::string& stop = "");

// Reads the table's header (shared, read-only) until it counts at least `atLeast` records, for
// up to a minute; the count it last read.
int32_t WaitForRecordCount(const std::string& path, int32_t atLeast);

// Keys of a tag in a forward walk; -1 when the tag is not open.
int TagKeyCount(TableWithIndexes& table, const std::string& tag);
