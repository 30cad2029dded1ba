#pragma once

#include <QString>
#include <functional>
#include <vector>

class QHBoxLayout;
class QObject;
class QPushButton;
class QWidget;
enum class RecordMove;

// The buttons of a screen's record bar, each with its usual face and hint.
enum class NavButton { First, Prior, Next, Last, Add, Save, Cancel, Find, Delete, Print, Close };

struct NavButtonDef {
    NavButton kind;
    const char* objectName;
    QPushButton** button;  // where the made button goes
};

// On a narrow screen a bar's button may be as narrow as `longest` (its own caption when
// empty), no narrower.
QPushButton* fitToCaption(QPushButton* button, const QString& longest = {});

// Makes the buttons in the order given, side by side in `row`, and ends the row with a stretch.
void navButtons(QWidget* owner, QHBoxLayout* row, const std::vector<NavButtonDef>& defs);

// The four move buttons run `go` with their move, within `context`; errors end in an error box.
void onMoves(QObject* context, QPushButton* first, QPushButton* prior, QPushButton* next,
             QPushButton* last, std::function<void(RecordMove)> go);
