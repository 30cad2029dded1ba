#pragma once

#include <exception>
#include <string>

// The system error `error` in plain words ("The disk is full"); null for one without such words.
const char* plainCause(int error);

// What went wrong, for the user: the engine's message, led by the cause in plain words where
// the system named one ("The disk is full: Error writing to ...JOB.DBF").
std::string failureReason(const std::exception& e);

// The cause alone where the system named one ("The disk is full"), for a message that names
// the file the user knows itself; else the error's own text.
std::string plainReason(const std::exception& e);
