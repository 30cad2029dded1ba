#pragma once

#include <sys/types.h>

#include <string>

namespace paths {

// The user's private temporary folder, with a trailing "/": $XDG_RUNTIME_DIR/claimdesk/, else
// $TMPDIR (or /tmp) /claimdesk-<uid>/. Made with mode 0700 when missing. Throws Exception when
// it cannot be made, or when the name is taken by something other than a folder of this user.
std::string userTempFolder();

// This running program's own scratch folder, with a trailing "/": the user's folder above for
// the first copy of the program that the user runs, and a private folder inside it for each
// copy started while others run, so two copies never share a scratch file (the quick-entry
// sheet, a scanned page, the form images). A copy that ends gives its folder to the next one
// started, files and all.
std::string tempFolder();

// Makes `folder` a private folder of user `uid`: creates it with mode 0700, or accepts an
// existing real folder (not a link) that `uid` owns and takes its mode back to 0700. Anything
// else throws Exception naming the folder.
void ensurePrivateFolder(const std::string& folder, uid_t uid);

}  // namespace paths
