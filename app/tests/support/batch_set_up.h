#pragma once

#include <string>

#include "support/main_window_fixture.h"

// The text of the warning a vehicle full batch's set-up shows first.
extern const char* const kMixedPacketsWarning;

// The answers of Print > Liens > Vehicles set up as a full batch of every order the picker
// offers: the job dialog's "Full Batch", the warning, the picker's Select All and Close.
void expectFullBatchOfEveryReadyOrder(MainWindowFixture& f);

// A JOB.DBF column of record `recNo` as the data folder's file holds it, trailing blanks dropped.
std::string storedOrderColumn(const MainWindowFixture& f, int recNo, const char* column);
