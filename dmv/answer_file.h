#pragma once

#include <optional>
#include <string>
#include <string_view>

// An answer file as both merges read it: all its bytes at once, so that CR, LF and CR LF end
// its lines alike (dmvrec::splitLines).
namespace dmvmerge {

// The bytes of the file; nothing when it cannot be opened or read to its end.
std::optional<std::string> readAnswerFile(const std::string& path);

// Whether the bytes are a zip archive (the answer archive chosen by mistake), which is never
// merged or moved.
bool isArchive(std::string_view bytes);

// Shows "File %s is an answer archive; only the answer files extracted from it can be merged."
void reportArchive(const std::string& shownName);

}  // namespace dmvmerge
