#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace comm {

// Whether an archive member's name is a plain file name with extension `ext` (any letter
// case): no folder part, no "..", no drive, no control character, a name before the dot.
bool plainMemberName(const std::string& name, const std::string& ext);

struct ExtractLimits {
    uint64_t perMember = 64ull << 20;
    uint64_t total = 64ull << 20;
};

// What became of one member that matched.
struct ExtractedMember {
    // Refused: its own name matches, but it has a folder part; it is left in the archive.
    enum class Outcome { Extracted, Exists, TooLarge, Damaged, NotWritten, Refused };
    std::string name;
    Outcome outcome;
};

struct ExtractResult {
    bool opened = false;  // false: not a readable zip archive
    std::vector<ExtractedMember> members;
    int extracted() const;
    bool allExtracted() const;
};

// Extracts the members whose names are plain "*." + ext into `folder`: each is written under a
// temporary name, its CRC and length checked, and then renamed to its own name; a file of
// that name in any letter case is never replaced. A member "*." + ext under a folder is listed
// as refused; other members are left alone.
ExtractResult extractByExtension(const std::string& archive, const std::string& folder,
                                 const std::string& ext, ExtractLimits limits = {});
// The same through open folders: the archive `archive` right inside `archiveFolder` (never
// through a link) into the folder `into`; every member is written through that handle.
ExtractResult extractByExtension(int archiveFolder, const std::string& archive, int into,
                                 const std::string& ext, ExtractLimits limits = {});

}  // namespace comm
