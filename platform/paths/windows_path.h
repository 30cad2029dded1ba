#pragma once

#include <string>

namespace paths {

// Maps a Windows path ("X:\a\b", "\a\b", "a\b") to a local one. "X:\a\b" becomes
// <root of drive X>/a/b; a path that begins with "/" is kept; backslashes become slashes.
// "C:\Temp" and everything under it maps into the private temporary folder (tempFolder()),
// so fixed scratch names such as "C:\Temp\Temp.tif" stay private to the user.
std::string mapWindowsPath(const std::string& windowsPath);

// The Windows form of a local path, for texts shown to the user: a path under the root of a
// drive letter becomes "X:\a\b"; any other path is given as it is.
std::string windowsForm(const std::string& localPath);

// The root folder that stands for drive letter `drive`: the one set by setDriveRoot, else
// $XDG_DATA_HOME/claimdesk/<X> (~/.local/share/claimdesk/<X>).
std::string driveRoot(char drive);

// Sets the root of a drive letter (from the [Drives] section of the settings file).
void setDriveRoot(char drive, const std::string& root);
void clearDriveRoots();

// Resolves each component of an absolute path without regard to letter case: the exact name
// when it exists, else the one entry of its folder that matches ignoring case. Components that
// match nothing (or more than one entry) are kept as given.
std::string resolveCaseInsensitive(const std::string& path);

// The Windows folder stand-in: $XDG_CONFIG_HOME/claimdesk (~/.config/claimdesk), without a
// trailing slash. Not created here.
std::string windowsFolder();

}  // namespace paths
