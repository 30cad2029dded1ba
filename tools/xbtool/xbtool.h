#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GSO_DiskFile;
class GSO_dBaseFld;
class GSobjIndexTag;
class TableWithIndexes;
class XbDataFolder;

// What the subcommands share: argument handling, opening a table, field assignments and the
// text forms of the dumps.
namespace xbtool {

using Args = std::vector<std::string>;

// A subcommand: its arguments after the subcommand name; returns the exit status.
using Command = int (*)(const Args& args);

// Thrown for a command line that does not fit the subcommand; main prints the usage.
struct UsageError {
    std::string text;
};

// Opens a table shared (read-write unless `readOnly`), under the default lock protocol; a
// writable table opens its production index too, so that every write keeps it up to date.
std::unique_ptr<TableWithIndexes> openTable(const std::string& name, bool readOnly);
// Opens a table shared for writing with its production index and the given index files, so
// that a write keeps every one of them up to date.
std::unique_ptr<TableWithIndexes> openTableForWrite(const std::string& name,
                                                    const std::vector<std::string>& indexFiles);
// Runs `open` of the table `name` (with `indexFiles`); when the system refuses it because
// another program holds one of the table's files (any open, for an `exclusive` open; an
// exclusive one, for a shared open), raises "FILE is in use by another program" instead.
std::unique_ptr<TableWithIndexes> refusedWhenInUse(
    const std::string& name, const std::vector<std::string>& indexFiles, bool exclusive,
    const std::function<std::unique_ptr<TableWithIndexes>()>& open);
// Opens a table shared with the given index files, or its production index when none is given;
// refused as refusedWhenInUse says.
std::unique_ptr<TableWithIndexes> openIndexedTable(const std::string& name, bool readOnly,
                                                   const std::vector<std::string>& indexFiles,
                                                   bool shared = true);
// Opens a table exclusively with its production index, or the given index files instead; a
// table that another program has open is refused as "FILE is in use by another program".
std::unique_ptr<TableWithIndexes> openExclusiveTable(const std::string& name,
                                                     const std::vector<std::string>& indexFiles);
// Opens an existing file exclusively (not created), refused in the same words.
void openAlone(GSO_DiskFile& file);
// The open tag of that name; raises "Cannot find index tag %s".
GSobjIndexTag& tagArg(TableWithIndexes& table, const std::string& name);
// The tag's current key as the dumps print it: quoted text, a number, a date (dateText).
std::string keyText(const GSobjIndexTag& tag);
// A date as every output of the tool prints it: mm/dd/yyyy, as the program shows dates (and as
// the assignments take them back); "<empty-date>" for none.
std::string dateText(int32_t day);
// Takes the "--index FILE" options out of the arguments; the others go to `positional`.
std::vector<std::string> takeIndexFiles(const Args& args, std::vector<std::string>& positional);

// The folder a command opened, kept to its end: its staged files, and every open or make
// through the folder's path, are made in it, never in a folder put under its name meanwhile.
std::shared_ptr<XbDataFolder> keepFolder(std::shared_ptr<XbDataFolder> folder);
// Raises, once the work is done, when the path `folder` was opened by names another folder now:
// what was done (`file` was `done`) is not there, and that is said.
void refuseWhenMoved(const XbDataFolder& folder, const std::string& file, const char* done);

// A record number argument: a whole number of 1 or more.
int32_t recordNumberArg(const std::string& text);

// Applies FIELD=VALUE assignments to the current record buffer; FIELD=@path reads a memo
// field's value from a file.
void assignFields(GSO_dBaseFld& table, const Args& assignments, size_t first);

// Goes to record `number` and takes its lock, then reads it again from the file under the
// lock. Raises "Record is locked by another user" when another holds it. The caller gives
// the lock back with ReleaseTableLock.
void lockAndReadRecord(GSO_dBaseFld& table, int32_t number);

// delete and recall: TABLE RECNO; the record is read under its lock, marked and written.
int changeDeletionMark(const Args& args, bool deleted);

// Text with \r \n \t \" \\ escaped and other bytes outside printable ASCII as \xhh.
std::string escapeText(const std::string& bytes);
std::string md5Hex(const std::string& bytes);

// The subcommands, one per file.
int cmdDump(const Args& args);
int cmdHeader(const Args& args);
int cmdCreate(const Args& args);
int cmdAppend(const Args& args);
int cmdSet(const Args& args);
int cmdDelete(const Args& args);
int cmdRecall(const Args& args);
int cmdEval(const Args& args);
int cmdWalk(const Args& args);
int cmdSeek(const Args& args);
int cmdIndex(const Args& args);
int cmdReindex(const Args& args);
int cmdCheck(const Args& args);
int cmdPack(const Args& args);
int cmdZap(const Args& args);
int cmdCopy(const Args& args);

}  // namespace xbtool
