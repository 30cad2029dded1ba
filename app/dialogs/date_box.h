#pragma once

#include <QDate>
#include <QLineEdit>
#include <string>

class QCalendarWidget;

// A box for one day, typed as the program's other typed date boxes take it: each place takes a
// digit and the slashes are kept, so "12/01/2026", "12012026" and "12/1/26" all give 1 December
// 2026; the text is read by the program's date service. A calendar opens from the button at its
// right end, on the box's day or, when the box holds none, on today; a box in a dense form may
// go without the button.
class TDateBox : public QLineEdit {
    Q_OBJECT

  public:
    explicit TDateBox(QWidget* owner = nullptr, bool calendarButton = true);

    // The text as typed, blank places as blanks, without the slash after a day typed without
    // its year; empty when nothing was typed.
    std::string typedText() const;
    // The day typed; a null date when the box is empty or holds no date.
    QDate date() const;
    // Shows the day (empty for a null date).
    void setDate(const QDate& day);

    // The day the calendar opens on.
    QDate calendarDay() const;
    // Opens the calendar; the day picked goes into the box.
    void popupCalendar();

    // Checks the shown date boxes of a dialog; on one without a day it says so, puts the focus
    // into it and returns false. Empty boxes pass where the dialog takes no date.
    static bool checkShown(QWidget* dialog, bool emptyAllowed = false);

  protected:
    // A click that brings the focus into the box puts the cursor at its start, as Tab does, so
    // typing fills (or overwrites) the box from there; a later click into its blank places puts
    // the cursor on the first of them.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool clickedIn_ = false;  // the focus came with the press being handled
    QCalendarWidget* calendar_ = nullptr;
};
