#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What went wrong, for the user: the engine's message, led by the cause in plain words where
// the system named one ("The disk is full: Error writing to ...JOB.DBF").
std::string xbFailureText(const std::exception& e);

// The cause alone where the system named one ("The disk is full"), for a message that names the
// file the user knows itself; else the error's own text.
std::string xbFailureCause(const std::exception& e);

// The cause of a system error number in plain words; empty when none is known.
std::string xbSystemErrorCause(int error);

// Runs `work`, which writes files under staged names (staged path, the name the user gave): a
// failure that names a staged file names the user's file instead (same message code and system
// error).
void xbUnderUserNames(const std::vector<std::pair<std::string, std::string>>& staged,
                      const std::function<void()>& work);
