#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/folder_file.h"

// An answer file as both merges read it: all its bytes at once, so that CR, LF and CR LF end
// its lines alike (dmvrec::splitLines), with the length and modification time it had when it
// was read to its end, so that a file that grew or changed meanwhile is never moved away.
class MergeErrors;

namespace dmvmerge {

struct AnswerFile {
    std::string bytes;
    FolderFileStamp stamp;  // what the file was when `bytes` was all of it

    // Whether the file at `path` is still what was read.
    bool unchanged(const std::string& path) const;
};

// The answer file at `path`, named `shown` in messages. Nothing, and a message, when it cannot
// be opened or read to its end ("Unable to Open File %s."), when it holds nothing but blanks,
// or when it is a zip archive (the answer archive chosen by mistake); such a file is never
// merged or moved.
std::optional<AnswerFile> readAnswerFile(const std::string& path, const std::string& shown);

// Whether the bytes are a zip archive.
bool isArchive(std::string_view bytes);

// The SRS answer files in `folder` (a local path), sorted: its files named "*." + cst in any
// letter case, without the request file ("Todays." + cst) and any file of request records.
std::vector<std::string> srsAnswerFiles(const std::string& folder, const std::string& cst);

// "File %s changed while it was merged; it stays where it is." for a file that another
// program wrote to between its reading and its move.
std::string changedText(const std::string& shown);
// The note for a file that stays because an answer of it waits for a lock or for space.
std::string heldBackText(const std::string& shown);
// Whether the file at `path` stays where it is instead of being moved: an answer of it was held
// back, or it changed since it was read. The reason is noted in `errors` first.
bool staysInPlace(MergeErrors& errors, bool heldBack, const AnswerFile& file,
                  const std::string& path, const std::string& shown);

// Shows "File %s is a request file waiting to be sent; it was not merged or moved." and gives
// true for the requests of either vendor (or when `byName` says the name is the request
// file's); false for any other file.
bool refusedAsRequests(const std::string& bytes, const std::string& shown, bool byName = false);

}  // namespace dmvmerge
