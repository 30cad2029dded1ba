#pragma once

#include <functional>
#include <string>
#include <vector>

class QDate;

namespace backup {

// The names joined by ", ".
std::string joinedNames(const std::vector<std::string>& names);

// "NAME (why)", the full stop that ends the sentence `why` left out.
std::string withReason(const std::string& name, std::string why);

// The name without its extension ("JOB" of "JOB.DBF").
std::string stemOf(const std::string& name);
// True for a name ending ".dbf" in any letter case.
bool isTableName(const std::string& name);

// True for a plain file name ending ".dbf", ".cdx" or ".fpt" in any letter case: something
// before the extension, no folder part ("/" or "\"), no drive (":") and no control characters.
bool isTableFileName(const std::string& name);

// A file of a set (a folder's or an archive's) that a restore does not take, and why.
struct RefusedFile {
    std::string name;
    // The file it cannot go without (its table, or the index or memo file of a table); empty
    // for a name the set holds before in another letter case.
    std::string missing;
    // The spelling of the same name that the set takes instead (a folder's file the program
    // opens), or why the program could not use the table (a sentence).
    std::string taken = {};
    std::string problem = {};
};

// The one rule of what a restore takes, for the names of one set (plain table, index and memo
// file names, in the order the set holds them): those it refuses, in that order. Refused are a
// name held before in another letter case; a table without the index or memo file the program
// keeps with a table of that name, or without one that `beside` says lies beside it in the
// folder restored into; an index or memo file whose table is not taken. A table the program
// does not know is taken with its own files.
std::vector<RefusedFile> refusedFiles(const std::vector<std::string>& names,
                                      const std::function<bool(const std::string&)>& beside);
// "NAME (without OTHER)", "NAME (another spelling of OTHER)", "NAME (why)" or "NAME (twice)"
// for each, tables first, then index and memo files, each group in name order, joined by ", ".
std::string refusedList(std::vector<RefusedFile> refused);

// The table, index and memo files directly in `folder`: the regular files whose names end
// ".dbf", then those ending ".cdx", then ".fpt" (any letter case), each group in name order.
// Entries of such a name that are links, folders or devices are no files of the folder: they
// go to `notFiles` when it is given. When `refused` is given, the files a restore of them would
// refuse for their names (refusedFiles) go there instead, so that every backup restores whole:
// of two spellings of one name the file the program opens is taken (the folder's lookup of the
// name the program asks for), the other refused.
std::vector<std::string> listTableFiles(const std::string& folder,
                                        std::vector<std::string>* notFiles = nullptr,
                                        std::vector<RefusedFile>* refused = nullptr);

// The name a new backup is offered under: the date as "yyyymmdd.zip".
std::string proposedBackupName(const QDate& date);

// The filters of both archive boxes: the first, shown when a box opens, lists the program's
// own extension and the plain zip archives a backup is proposed as, so the restore box offers
// every backup just made.
inline constexpr const char* kArchiveFilter = "Backups (*.qor *.zip);;QOR (*.qor);;ZIP (*.zip)";

}  // namespace backup
