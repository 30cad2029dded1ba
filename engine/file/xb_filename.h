#pragma once

#include <string>

// File-name helpers of the engine.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
std::string BareFileName(const std::string& name);
// Parts of a file name ("\\", "/" and a drive colon end the folder part): the name without its
// folder, the folder without its last separator ("" for none), the extension with its dot as
// written ("" for none), the name with its extension replaced (an empty `extension` drops it),
// and `name` placed in the folder of `file` (as it is when `file` has no folder).
std::string FileNamePart(const std::string& name);
std::string FolderOfFile(const std::string& name);
std::string FileExtension(const std::string& name);
std::string ReplaceExtension(const std::string& name, const std::string& extension);
std::string InFolderOf(const std::string& file, const std::string& name);
std::string PadZeroText(const std::string& text, char c, int n);
// An 8-character name that differs from the previous one made in this process.
std::string UniqueName();
