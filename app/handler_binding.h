#pragma once

#include <functional>

class QAbstractButton;
class TfrmMain;

// The button's click runs the window's handler of that name.
void clickRuns(TfrmMain& frm, QAbstractButton* button, const char* name);
// Binds the handler `name` to `work`, whose errors end in an error box (reported), and the
// button's click (when given) to that handler.
void bindReported(TfrmMain& frm, const char* name, std::function<void()> work,
                  QAbstractButton* button = nullptr);
