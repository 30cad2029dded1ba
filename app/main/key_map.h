#pragma once

#include <string>
#include <vector>

// One shortcut of a tab: the key (a Qt::Key), whether Control is held, and the handler it runs
// as a click would.
struct KeyBinding {
    int page;  // PageIndex
    int key;
    bool ctrl;
    std::string handler;
};

const std::vector<KeyBinding>& keyMap();

// The handler of `key` on `page`; empty when the key does nothing there. Shift keys other than
// Control are ignored.
std::string keyHandler(int page, int key, bool ctrl);
