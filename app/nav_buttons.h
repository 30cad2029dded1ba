#pragma once

#include <QString>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The buttons of a screen's record bar, each with its usual face and hint.
enum class NavButton { First, Prior, Next, Last, Add, Save, Cancel, Find, Delete, Print, Close };

struct NavButtonDef {
    NavButton kind;
    const char* objectName;
};

// Makes the buttons in the order given, side by side in a new row; returns them in that order.
std::vector<QPushButton*> navButtons(QWidget* owner, QHBoxLayout* row,
                                     const std::vector<NavButtonDef>& defs);
