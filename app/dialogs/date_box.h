#pragma once

#include <QDate>
#include <QLineEdit>
#include <string>

class QCalendarWidget;

// A box for one day, typed as "11/20/2026", "11/20/26", "11202026" or "112026" (the date
// service's typed day). Coming into the box selects the day it shows, and the first key typed
// before any other edit replaces it whole, wherever the cursor stands; the box refuses more
// places than a day has. A calendar opens from the button at its right end, on the box's day
// or, when the box holds none, on today; a box in a dense form may go without the button.
class TDateBox : public QLineEdit {
    Q_OBJECT

  public:
    explicit TDateBox(QWidget* owner = nullptr, bool calendarButton = true);

    // The day as mm/dd/yyyy when the box holds one, else the text as typed without the blanks
    // around it; empty when nothing was typed.
    std::string typedText() const;
    // The day typed; a null date when the box is empty or holds no day of 1900 to 2099.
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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Nothing typed since the box got its day (by focus or from the program): a key typed now
    // starts a new day instead of editing the old one in place.
    bool fresh_ = true;
    bool clickedIn_ = false;  // the focus came with the press being handled
    QString editedText_;      // the text after the user's last edit
    QCalendarWidget* calendar_ = nullptr;
};
