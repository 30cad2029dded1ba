#pragma once

#include <string>
#include <vector>

// One entry of the main menu: where it hangs, its object name and caption, and the handler a
// click runs (empty: the entry only opens its submenu or does nothing).
struct MenuEntry {
    std::string parent;  // object name of the entry it hangs under; empty for the menu bar
    std::string objectName;
    std::string caption;
    std::string handler;
};

// The whole menu tree, each entry after its parent, in the order shown.
const std::vector<MenuEntry>& menuTree();
