#pragma once

#include <optional>
#include <string>
#include <string_view>

// An answer file as both merges read it: all its bytes at once, so that CR, LF and CR LF end
// its lines alike (dmvrec::splitLines).
namespace dmvmerge {

// The bytes of the answer file at `path`, named `shown` in messages. Nothing, and a message,
// when it cannot be opened or read to its end ("Unable to Open File %s."), or when it is a zip
// archive (the answer archive chosen by mistake), which is never merged or moved.
std::optional<std::string> readAnswerFile(const std::string& path, const std::string& shown);

// Whether the bytes are a zip archive.
bool isArchive(std::string_view bytes);

}  // namespace dmvmerge
