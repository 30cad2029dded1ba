#pragma once

#include <string>

// Names that the swap record and the write journal store for their files. A name in or below
// the record's folder is kept relative to it, so that the record holds however the folder is
// reached (another workstation may mount it elsewhere).
std::string xbNameBelow(const std::string& folder, const std::string& path);
// The file a stored name stands for, seen from `folder`.
std::string xbNameFrom(const std::string& folder, const std::string& name);
// The path with links and dots resolved, or the path as given when that fails.
std::string xbRealPath(const std::string& path);
