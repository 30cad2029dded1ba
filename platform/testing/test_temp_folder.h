#pragma once

#include <string>

// Every test program keeps what it writes in the temporary folder under one root of its own,
// which goes with everything in it when the program ends, whether its tests passed or failed.
// The root is also the program's TMPDIR, so the code under test and the processes it starts
// write there too. A root left by a program that was killed is removed by the next test program.

// The root of this test program, made on first use.
const std::string& TestTempRoot();

// A new, empty folder under the root whose name begins with `name`.
std::string TestTempFolder(const std::string& name);

// Removes a folder and everything in it, read-only folders included; errors are ignored.
void RemoveTestFolder(const std::string& path);
