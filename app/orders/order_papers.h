#pragma once

class MainWindowAccess;

// Before a command prints or shows the papers of the order on screen (single forms, the
// mail-log page, the due-diligence letter): the Orders tab's edits settled, and CurrentOrder the
// order the tab shows. A new order not yet saved is saved first when the user agrees; without a
// stored order nothing goes on, never another order in its place. False, after the message that
// says why, when the command must not go on.
bool takeOrderOnScreen(MainWindowAccess& w);

// The message of a command that found no order to act on.
inline constexpr const char* kNoOrderOnScreen = "There is no order on the Orders tab.";
