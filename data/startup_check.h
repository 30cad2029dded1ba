#pragma once

#include <string>

class TMyDataModule;

// What keeps the program from working on the data folder that the settings file names: one
// message naming the settings file (and what is wrong with it), the data folder and what is
// wrong there (missing, not a folder, not writable) or every table that did not open with its
// file and the engine's reason. Empty when the folder is sound and every table opened. The
// module must have been made with OpenReport::Collect.
std::string StartupProblem(const TMyDataModule& data);
