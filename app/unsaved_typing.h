#pragma once

class QWidget;

// Sets `typed` whenever the user types into, picks in or ticks a box of `tab` - never when the
// program fills the boxes. The tab's screen clears it when it shows a stored row again, and a
// refresh of the tab leaves the boxes alone while it is set.
void watchTyping(QWidget* tab, bool& typed);
