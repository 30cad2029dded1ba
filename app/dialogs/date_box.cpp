#include "app/dialogs/date_box.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyle>
#include <utility>

#include "app/print/dialog_dates.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

TDateBox::TDateBox(QWidget* owner, bool calendarButton) : QLineEdit(owner) {
    setInputMask("00/00/0000;_");
    // A whole day, whatever the layout would give: the frame and text margins beside it.
    constexpr int kMargins = 12;
    int width = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + kMargins;
    if (calendarButton) {
        QAction* open =
            addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        open->setObjectName("openCalendar");
        open->setToolTip("Calendar");
        connect(open, &QAction::triggered, this, &TDateBox::popupCalendar);
        // The button's icon with its padding.
        constexpr int kButtonPadding = 10;
        width += style()->pixelMetric(QStyle::PM_SmallIconSize) + kButtonPadding;
    }
    setMinimumWidth(width);
}

std::string TDateBox::typedText() const {
    QString text = displayText();
    text.replace('_', ' ');
    const std::string typed = ui::toAnsi(text);
    // The slashes alone: nothing was typed.
    if (typed.find_first_not_of(" /") == std::string::npos) return "";
    // A day without its year ("10/31") leaves the mask's last slash behind.
    std::string day = xbTrimBoth(typed);
    if (day.back() == '/') day = xbTrimBoth(day.substr(0, day.size() - 1));
    return day;
}

QDate TDateBox::date() const {
    TDateTime day = 0;
    const std::string text = typedText();
    if (text.empty() || !dates::TryStrToDate(text, day)) return QDate();
    return dateOfDay(day);
}

void TDateBox::setDate(const QDate& day) {
    if (day.isValid())
        setText(day.toString("MM/dd/yyyy"));
    else
        clear();
}

QDate TDateBox::calendarDay() const {
    const QDate typed = date();
    return typed.isValid() ? typed : dateOfDay(dates::Today());
}

void TDateBox::popupCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName("calendar");
        calendar_->setWindowFlags(Qt::Popup);
        connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& day) {
            setDate(day);
            calendar_->hide();
        });
    }
    const QDate day = calendarDay();
    calendar_->setSelectedDate(day);
    calendar_->setCurrentPage(day.year(), day.month());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
}

void TDateBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    clickedIn_ = event->reason() == Qt::MouseFocusReason;
}

void TDateBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    const bool focusCame = std::exchange(clickedIn_, false);
    if (event->button() != Qt::LeftButton || hasSelectedText()) return;
    const qsizetype firstBlank = displayText().indexOf('_');
    if (focusCame)
        setCursorPosition(0);
    else if (firstBlank >= 0 && cursorPosition() > firstBlank)
        setCursorPosition(static_cast<int>(firstBlank));
}

bool TDateBox::checkShown(QWidget* dialog, bool emptyAllowed) {
    for (TDateBox* box : dialog->findChildren<TDateBox*>()) {
        if (!box->isVisibleTo(dialog) || box->date().isValid()) continue;
        if (emptyAllowed && box->typedText().empty()) continue;
        box->setFocus();
        ui::error(ui::fromAnsi("'" + box->typedText() + "' is not a valid date"));
        return false;
    }
    return true;
}
