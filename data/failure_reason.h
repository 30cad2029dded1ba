#pragma once

#include <exception>
#include <string>

// What went wrong, for the user: the engine's message, led by the cause in plain words where
// the system named one ("The disk is full: Error writing to ...JOB.DBF").
std::string failureReason(const std::exception& e);

// failureReason, naming the user's file where the engine's message names a path: the file by
// its name alone, a table's journal as the table ("The disk is full: Error writing to
// detail.DBF"). The office knows its tables, not the engine's work files or this machine's
// folders.
std::string failureReasonNamed(const std::exception& e);

// The cause alone where the system named one ("The disk is full"), for a message that names
// the file the user knows itself; else the error's own text.
std::string plainReason(const std::exception& e);

// The cause alone, in plain words ("The disk is full"), for a system error number or for what
// the engine raised; empty when none is known.
std::string failureCause(int error);
std::string failureCause(const std::exception& e);
