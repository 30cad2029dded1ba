#include "app/print/print_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/cert_box.h"
#include "documents/cert_numbers.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"

namespace {

// Day 0 of the date-and-time values.
const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

namespace {

// Keeps a widget shown exactly while another one is hidden.
class ShownWhileHidden : public QObject {
  public:
    ShownWhileHidden(QWidget* shown, QWidget* watched) : QObject(shown), shown_(shown) {
        watched->installEventFilter(this);
        shown->setVisible(watched->isHidden());
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent) shown_->hide();
        if (event->type() == QEvent::HideToParent) shown_->show();
        return false;
    }

  private:
    QWidget* shown_;
};

}  // namespace

TPrintTab::TPrintTab(QWidget* owner) : QWidget(owner) {
    setObjectName("Print");
    Panel1 = ui::named(new QWidget(this), "Panel1");
    Panel1->hide();
    edMailDate = ui::named(new QDateTimeEdit(Panel1), "edMailDate");
    edMailDate->setDisplayFormat("MM/dd/yyyy");
    edMailDate->setCalendarPopup(true);
    edCertNumber = ui::named(new QLineEdit(Panel1), "edCertNumber");
    makeCertBox(edCertNumber);
    Label17 = ui::named(new QLabel("Certified Mail Number:", Panel1), "Label17");
    cbMissingDoc = ui::named(new QComboBox(Panel1), "cbMissingDoc");
    cbMissingDoc->hide();
    edSelectedLiens = ui::named(new QLineEdit(Panel1), "edSelectedLiens");
    edSelectedLiens->setReadOnly(true);
    Label29 = ui::named(new QLabel("Selected Liens:", Panel1), "Label29");
    cbCustomer = ui::named(new QComboBox(Panel1), "cbCustomer");
    cbCustomer->hide();
    Label26 = ui::named(new QLabel("Select Customer:", Panel1), "Label26");
    Label26->hide();
    rgPrintType = ui::named(
        new TRadioGroup("Print Type", {"All Liens", "Mailing Copies", "Customer Packets"}, Panel1),
        "rgPrintType");
    rgPrintType->setItemIndex(0);
    ckCoverSheet = ui::named(new QCheckBox("Lien Cover Sheet", Panel1), "ckCoverSheet");
    ckCoverSheet->hide();
    cbMultiPrint = ui::named(new QCheckBox("Multi Print", Panel1), "cbMultiPrint");
    cbMultiPrint->hide();
    Label19 = ui::named(new QLabel("Number of Forms:", Panel1), "Label19");
    FormCount = ui::named(new QSpinBox(Panel1), "FormCount");
    Label19->hide();
    FormCount->hide();
    btnOk = ui::named(new QPushButton("Ok", Panel1), "btnOk");
    btnCancelPrint = ui::named(new QPushButton("Cancel", Panel1), "btnCancelPrint");

    const auto flag = [this](const char* caption, const char* name) {
        auto* box = ui::named(new QCheckBox(caption, this), name);
        box->hide();
        return box;
    };
    Boats = flag("Boats", "Boats");
    BillOfSales = flag("Bill Of Sales", "BillOfSales");
    DueDeligence = flag("Due Deligence", "DueDeligence");
    Acquisitions = flag("Acquisitions", "Acquisitions");
    cbStorageNotice = flag("Print Storage Notice", "cbStorageNotice");
    LegalNotice = flag("Send Legal Notice Certified", "LegalNotice");

    lbInvoices = ui::named(new QLabel(this), "lbInvoices");
    lbInvoices->hide();

    auto* form = new QFormLayout;
    form->addRow("Mail Date:", edMailDate);
    form->addRow(Label17, edCertNumber);
    form->addRow(cbMissingDoc);
    form->addRow(Label29, edSelectedLiens);
    form->addRow(Label26, cbCustomer);
    form->addRow(Label19, FormCount);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancelPrint);
    auto* panel = new QVBoxLayout(Panel1);
    panel->addLayout(form);
    panel->addWidget(rgPrintType);
    panel->addWidget(ckCoverSheet);
    panel->addWidget(cbMultiPrint);
    panel->addLayout(buttons);
    panel->addStretch();
    // Until a print command fills the tab, it says where its work starts.
    auto* hint = ui::named(
        new QLabel("Choose a command of the Print menu (Liens, Reports or Invoices) to start a "
                   "print run here.",
                   this),
        "lbPrintHint");
    new ShownWhileHidden(hint, Panel1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(Panel1);
    layout->addWidget(lbInvoices);
    layout->addStretch();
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
