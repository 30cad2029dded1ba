#pragma once

#include <functional>
#include <string>

class QAbstractButton;
class QPushButton;
class MainWindowAccess;
enum class RecordMove;

// The button's click runs the window's handler of that name.
void clickRuns(MainWindowAccess& frm, QAbstractButton* button, const std::string& name);
// Binds the handler `name` to `work`, whose errors end in an error box (reported), and the
// button's click (when given) to that handler.
void bindReported(MainWindowAccess& frm, const std::string& name, std::function<void()> work,
                  QAbstractButton* button = nullptr);

// The record bar of a tab that shows one row at a time.
struct RecordBar {
    QPushButton *first, *prior, *next, *last, *add, *save, *cancel, *find;
};
// What a tab's screen does for its bar; made afresh for each click.
struct RecordBarWork {
    std::function<void()> fill, add, save, cancel, find;
    std::function<void(RecordMove)> move;
};
// What the bar's Add and Save say in the status bar when they are done; the moves and Cancel
// give the pane back.
inline constexpr const char* kAddingNote = "Adding New Record";
inline constexpr const char* kSavedNote = "Record Saved!";
// Binds `fillName` and the bar's handlers <prefix>FirstClick, ...PriorClick, ...NextClick,
// ...LastClick, ...AddClick, ...SaveClick, ...CancelClick and ...FindClick, with their buttons.
void bindRecordBar(MainWindowAccess& frm, const std::string& fillName, const std::string& prefix,
                   const RecordBar& bar, RecordBarWork work);
