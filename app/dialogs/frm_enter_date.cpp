#include "app/dialogs/frm_enter_date.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/ui/named.h"

namespace {
const QDate kDayZero(1899, 12, 30);
}

TfrmEnterDate::TfrmEnterDate(QWidget* owner, Clock clock)
    : QDialog(owner), clock_(std::move(clock)) {
    setObjectName("frmEnterDate");
    setWindowTitle("Enter Date:");
    // No border icons: the title bar only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    RzDateTimeEdit1 = ui::named(new QDateEdit(this), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat("MM/dd/yyyy");
    RzDateTimeEdit1->setCalendarPopup(true);
    btnOk = ui::named(new QPushButton("OK", this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzDateTimeEdit1);
    layout->addLayout(buttons);
    FormCreate();
}

void TfrmEnterDate::FormCreate() {
    const double day = std::floor(clock_());
    RzDateTimeEdit1->setDate(kDayZero.addDays(static_cast<qint64>(day)));
}

TDateTime TfrmEnterDate::date() const {
    return static_cast<double>(kDayZero.daysTo(RzDateTimeEdit1->date()));
}
