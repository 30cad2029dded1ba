#include "app/dialogs/date_box.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/print/dialog_dates.h"
#include "platform/core/typed_date.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

// What a day typed into the box may hold on its way: its digits alone, or month, day and year
// between slashes, never more places than a day has.
const QRegularExpression kTypedDay(
    QStringLiteral(R"(\d{0,8}|\d{1,2}/\d{0,2}|\d{1,2}/\d{1,2}/\d{0,4})"));

// A day pasted from a mail or a spreadsheet cell comes with blanks or a line end around it.
class TypedDayValidator : public QRegularExpressionValidator {
  public:
    using QRegularExpressionValidator::QRegularExpressionValidator;

    State validate(QString& input, int& pos) const override {
        qsizetype lead = 0;
        while (lead < input.size() && input[lead].isSpace()) ++lead;
        const QString trimmed = input.trimmed();
        if (trimmed.size() != input.size()) {
            pos = static_cast<int>(std::clamp<qsizetype>(pos - lead, 0, trimmed.size()));
            input = trimmed;
        }
        return QRegularExpressionValidator::validate(input, pos);
    }
};

bool typedDay(const QString& text, TDateTime& day) {
    return dates::TryTypedDate(ui::toAnsi(text), day);
}

}  // namespace

TDateBox::TDateBox(QWidget* owner, bool calendarButton) : QLineEdit(owner) {
    setValidator(new TypedDayValidator(kTypedDay, this));
    // A change the user did not type (a day shown by the program) makes the box fresh again;
    // whichever of the two signals comes first.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        editedText_ = text;
        fresh_ = false;
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != editedText_) fresh_ = true;
    });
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
    TDateTime day = 0;
    if (typedDay(text(), day)) return dates::DateToStr(day);
    return ui::toAnsi(text().trimmed());
}

QDate TDateBox::date() const {
    TDateTime day = 0;
    return typedDay(text(), day) ? dateOfDay(day) : QDate();
}

void TDateBox::setDate(const QDate& day) {
    if (day.isValid())
        setText(day.toString("MM/dd/yyyy"));
    else
        clear();
    fresh_ = true;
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
    fresh_ = true;
    clickedIn_ = event->reason() == Qt::MouseFocusReason;
    // A click selects after it has placed the cursor; a menu or the calendar gives the focus
    // back to a selection the user may have made.
    if (!clickedIn_ && event->reason() != Qt::PopupFocusReason) selectAll();
}

void TDateBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The day as the program reads it, so that "112026" is seen as 11/20/2026.
    TDateTime day = 0;
    if (event->reason() != Qt::PopupFocusReason && typedDay(text(), day))
        setText(QString::fromStdString(dates::DateToStr(day)));
}

void TDateBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // A stray slash starts no day, so it leaves the day shown.
    const bool startsDay = typed.size() == 1 && typed[0].isDigit() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (fresh_ && startsDay && !isReadOnly()) clear();
    // A day pasted replaces the day shown as a typed one does.
    if (fresh_ && event->matches(QKeySequence::Paste)) selectAll();
    switch (event->key()) {
        // Moving in the box or deleting in it edits the day shown.
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            fresh_ = false;
            break;
        default:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (std::exchange(clickedIn_, false) && event->button() == Qt::LeftButton) selectAll();
}

void TDateBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // Part of the day chosen with the mouse is edited in place.
    if (hasSelectedText() && selectedText().size() < text().size()) fresh_ = false;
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
