#include "app/print/print_tab.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

namespace {

// Day 0 of the date-and-time values.
const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

TPrintTab::TPrintTab(QWidget* owner) : QWidget(owner) {
    setObjectName("Print");
    edMailDate = new QDateTimeEdit(this);
    edMailDate->setObjectName("edMailDate");
    edMailDate->setDisplayFormat("MM/dd/yyyy");
    edMailDate->setCalendarPopup(true);
    edCertNumber = new QLineEdit(this);
    edCertNumber->setObjectName("edCertNumber");
    edCertNumber->setMaxLength(22);
    Label19 = new QLabel("Number of Forms:", this);
    Label19->setObjectName("Label19");
    auto* count = new QSpinBox(this);
    ckCoverSheet = new QCheckBox("Lien Cover Sheet", this);
    ckCoverSheet->setObjectName("ckCoverSheet");
    ckCoverSheet->hide();
    lbInvoices = new QLabel(this);
    lbInvoices->setObjectName("lbInvoices");
    lbInvoices->hide();
    auto* form = new QFormLayout(this);
    form->addRow("Mail Date:", edMailDate);
    form->addRow("Certified Mail Number:", edCertNumber);
    form->addRow(Label19, count);
    form->addRow(ckCoverSheet);
    form->addRow(lbInvoices);
}

// Whole days and the time of day apart, so that a change of summer time moves nothing.
TDateTime TPrintTab::mailDate() const {
    const QDateTime value = edMailDate->dateTime();
    return static_cast<double>(kDayZero.daysTo(value.date())) +
           value.time().msecsSinceStartOfDay() / kMsPerDay;
}

void TPrintTab::setMailDate(TDateTime value) {
    const double day = std::floor(value);
    const int ms = static_cast<int>(std::llround((value - day) * kMsPerDay));
    edMailDate->setDateTime(QDateTime(kDayZero.addDays(static_cast<qint64>(day)),
                                      QTime::fromMSecsSinceStartOfDay(ms % 86400000)));
}

void TPrintTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shown();
}
