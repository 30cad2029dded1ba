#pragma once

#include <string>

// The engine's process-wide list of folder aliases: lines of a name, "=" and a folder. The
// dataset's folder resolution looks names up in it (without regard to case, the first match
// winning) and adds a line "name=name" for every database name it is given that has none.
bool xbAliasFolder(const std::string& name, std::string& folder);
void xbAliasAdd(const std::string& name, const std::string& folder);
// Replaces the list with the section "Alias" of a settings file (the engine reads the Windows
// folder's "xbase.cfg" so before the list is first used); a missing file or section empties it.
void xbAliasLoad(const std::string& cfgFile);
