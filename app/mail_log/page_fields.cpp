/*
 * Creates the three page boxes (certified number, page number and mailing date) on a form, and
 * converts between those boxes and a TMailLog. Text passes through the ANSI conversion. Dates are
 * stored as days counted from kDayZero, and day 0 or an empty box means no date. It also gives
 * MAILLOGS's columns the boxes' names for the question asked when a row changed on two
 * workstations, and provides showError, which shows an ANSI message as an error.
 */
#include "app/mail_log/page_fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <cmath>

#include "app/dialogs/date_box.h"
#include "data/mail_log.h"
#include "data/row_changes.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"

namespace {

// Day 0 of the program's dates; a box at this date shows no date.
const QDate kDayZero(1899, 12, 30);
constexpr int kCertNoLength = 22;
constexpr int kPageNoLength = 2;  // MAILLOGS.DBF PAGE

}  // namespace

PageFields PageFields::addTo(QFormLayout* form, QWidget* parent) {
    PageFields f{ui::named(new QLineEdit(parent), "edCertNo"),
                 ui::named(new QLineEdit(parent), "edPageNo"),
                 ui::named(new TDateBox(parent), "edMailed")};
    f.edCertNo->setMaxLength(kCertNoLength);
    f.edCertNo->setMinimumWidth(
        f.edCertNo->fontMetrics().horizontalAdvance(QString(kCertNoLength + 2, '0')));
    f.edPageNo->setMaxLength(kPageNoLength);
    form->addRow("Cert Number:", f.edCertNo);
    form->addRow("Page Number:", f.edPageNo);
    form->addRow("Mailed:", f.edMailed);
    // The question about a page changed on two workstations names these boxes.
    rec::showColumnsAs(
        "MAILLOGS", {{"CERTNO", "Cert Number"}, {"PAGE", "Page Number"}, {"MAILDATE", "Mailed"}});
    return f;
}

std::string PageFields::certNo() const { return ui::toAnsi(edCertNo->text()); }

std::string PageFields::pageNo() const { return ui::toAnsi(edPageNo->text()); }

TDateTime PageFields::mailed() const {
    const QDate day = edMailed->date();
    // The date is counted in days from kDayZero; for example, 2 January 1900 gives 3. An empty or
    // invalid box gives 0, meaning no date.
    return day.isValid() ? static_cast<double>(kDayZero.daysTo(day)) : 0;
}

void PageFields::show(const std::string& certNo, const std::string& pageNo, TDateTime mailed) {
    edCertNo->setText(ui::fromAnsi(certNo));
    edPageNo->setText(ui::fromAnsi(pageNo));
    // floor drops the time of day. Any day below 1, including 0 itself, shows as an empty box.
    const double day = std::floor(mailed);
    edMailed->setDate(day >= 1 ? kDayZero.addDays(static_cast<qint64>(day)) : QDate());
}

void PageFields::copyTo(TMailLog& log) const {
    log.CertNo = certNo();
    log.Page = pageNo();
    log.MailDate = mailed();
}

void showError(const std::string& message) { ui::error(ui::fromAnsi(message)); }
