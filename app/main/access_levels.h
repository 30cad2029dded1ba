#pragma once

#include <string>
#include <vector>

// Which menu entries and tabs each access level (0 to 10) may use. Every entry and tab the table
// does not name stays as designed whatever the level.
struct AccessRule {
    std::string objectName;  // menu entry (enabled or not) or tab sheet (shown or hidden)
    bool isTab;
    std::string allowed;  // one letter per level 0..10: 'y' allowed, 'n' not
};

const std::vector<AccessRule>& accessRules();

// The level the program works with: anything outside 0-10 counts as 0.
int effectiveAccessLevel(int storedLevel);

// Whether `objectName` is enabled (menu entry) or shown (tab) at `level` (0-10).
bool accessAllows(const AccessRule& rule, int level);
