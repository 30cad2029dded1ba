#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GSobjIndexTag;
class GSobjIndexKeyData;

// (record number, key as text) of every key of a tag in its order, by Navigate.
std::vector<std::pair<int32_t, std::string>> WalkTag(GSobjIndexTag& tag, bool backward = false);
// The key of a walk entry as the reference dumps print it.
std::string DumpFormOf(GSobjIndexTag& tag);
// The same for a key of the tag that is not under its cursor.
std::string DumpFormOf(const GSobjIndexTag& tag, const GSobjIndexKeyData& key);
// Runs the independent reader on one tag; (record number, key text) lines in its order
// (stored order: it does not reverse descending tags).
std::vector<std::pair<int32_t, std::string>> IndependentReaderWalk(const std::string& cdxPath,
                                                                   const std::string& tag,
                                                                   char keyType);
// The same for a reader that prints every key as its raw `keyLength` bytes (multiple-index
// files): (record number, key bytes).
std::vector<std::pair<int32_t, std::string>> IndependentReaderRawWalk(const std::string& path,
                                                                      const std::string& tag,
                                                                      int keyLength);
