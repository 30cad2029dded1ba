#pragma once

#include <functional>

class QWidget;

// Sets `typed` whenever the user types into, picks in or ticks a box of `tab` - never when the
// program fills the boxes. The tab's screen clears it when it shows a stored row again, and a
// refresh of the tab leaves the boxes alone while it is set.
void watchTyping(QWidget* tab, bool& typed);

// Typing not saved yet, before another row (or the same row as stored now) takes its boxes:
// "Save Changes?". Yes runs `save`, which tells whether the typing was stored. False only when
// it was not: the typing stays on screen, still unsaved. Otherwise the caller shows the row.
bool askToSaveTyping(const std::function<bool()>& save);
