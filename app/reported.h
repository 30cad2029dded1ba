#pragma once

#include <functional>

// Runs the work of a button or menu entry; an error ends it with its message in an error box
// (a silent abort shows nothing). True when the work ran to its end.
bool reported(const std::function<void()>& work);
