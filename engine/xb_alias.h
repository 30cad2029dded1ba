#pragma once

#include <string>

// The engine's process-wide list of folder aliases: lines of a name, "=" and a folder. The
// dataset's folder resolution looks names up in it (without regard to case, the first match
// winning) and adds a line "name=name" for every database name it is given that has none.
bool xbAliasFolder(const std::string& name, std::string& folder);
void xbAliasAdd(const std::string& name, const std::string& folder);
