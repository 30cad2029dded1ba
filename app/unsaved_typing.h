#pragma once

#include <functional>

class QWidget;

// Sets `typed` whenever the user types into, picks in or ticks a box of `tab` - never when the
// program fills the boxes. The tab's screen clears it when it shows a stored row again, and a
// refresh of the tab leaves the boxes alone while it is set.
void watchTyping(QWidget* tab, bool& typed);

// Typing not saved yet, before another row (or the same row as stored now) takes its boxes:
// "Save Changes?". Yes runs `save`, which tells whether the typing was stored; No drops it.
// False when the user cancelled or the save failed: the typing stays on screen, still unsaved.
// Otherwise the caller shows the row.
bool askToSaveTyping(const std::function<bool()>& save);

// The same question for a tab whose `typed` is set: Yes runs `save` (an error it raises is
// shown, and the typing stays), No drops the typing. Nothing is asked when `typed` is clear.
// True, with `typed` cleared, when the caller may go on.
bool settleTyping(bool& typed, const std::function<void()>& save);
