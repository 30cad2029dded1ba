#pragma once

#include <functional>

// Runs `body` in a forked child (another workstation) and returns its exit code: body's
// result, 98 when it threw, -1 when the child did not exit normally.
int RunInChild(const std::function<int()>& body);
