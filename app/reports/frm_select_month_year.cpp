/*
 * Builds the month-and-year dialog preset from a given day: a twelve-name month combo whose index
 * is the month less one, and a year spin box bounded to a fixed range.
 */
#include "app/reports/frm_select_month_year.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "platform/ui/named.h"

namespace {

// Years the journal's dates can be written for.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;

}  // namespace

TfrmSelectMonthYear::TfrmSelectMonthYear(QWidget* owner, TDateTime today) : QDialog(owner) {
    setObjectName("frmSelectMonthYear");
    setWindowTitle("Select Report Data");
    int y = 0, m = 0, d = 0;
    dates::DecodeDate(today, y, m, d);

    cbMonth = ui::named(new QComboBox(this), "cbMonth");
    cbMonth->addItems({"January", "February", "March", "April", "May", "June", "July", "August",
                       "September", "October", "November", "December"});
    // DecodeDate gives the month as 1 to 12; March, 3, selects index 2.
    cbMonth->setCurrentIndex(m - 1);
    edYear = ui::named(new QSpinBox(this), "edYear");
    // The range is set before the value, so the year of `today` is not clamped to the spin box's
    // default bounds.
    edYear->setRange(kFirstYear, kLastYear);
    edYear->setValue(y);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow("Month:", cbMonth);
    layout->addRow("Year:", edYear);
    layout->addRow(buttons);
}

int TfrmSelectMonthYear::month() const { return cbMonth->currentIndex() + 1; }

int TfrmSelectMonthYear::year() const { return edYear->value(); }
