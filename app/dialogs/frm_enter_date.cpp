/*
 * Builds the one-date dialog: a labelled date box and OK/Cancel, with the box preset from the
 * clock during construction. date() turns the box's day back into a day value, and accept keeps
 * the dialog open until the box holds a valid day.
 */
#include "app/dialogs/frm_enter_date.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/date_box.h"
#include "app/print/dialog_dates.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"

TfrmEnterDate::TfrmEnterDate(QWidget* owner, Clock clock)
    : QDialog(owner), clock_(std::move(clock)) {
    setObjectName("frmEnterDate");
    setWindowTitle("Enter Date:");
    // No border icons: the title bar only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    RzDateTimeEdit1 = ui::named(new TDateBox(this), "RzDateTimeEdit1");
    btnOk = ui::named(new QPushButton("OK", this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* label = new QLabel("Date:", this);
    label->setBuddy(RzDateTimeEdit1);
    auto* day = new QHBoxLayout;
    day->addWidget(label);
    // Stretch factor 1 gives the extra width to the box rather than the label.
    day->addWidget(RzDateTimeEdit1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(day);
    layout->addLayout(buttons);
    FormCreate();
}

void TfrmEnterDate::FormCreate() { RzDateTimeEdit1->setDate(dateOfDay(clock_())); }

// Meant to be read after OK, when accept has made sure the box holds a valid day.
TDateTime TfrmEnterDate::date() const { return dayOfDate(RzDateTimeEdit1->date()); }

void TfrmEnterDate::accept() {
    // checkShown is called with emptyAllowed false, so an empty box is refused too; it shows the
    // error, focuses the box, and the dialog stays open.
    if (TDateBox::checkShown(this)) QDialog::accept();
}
