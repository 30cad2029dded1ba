/*
 * Builds the Print tab: Panel1 holds the date, number, selected count, print type, cover sheet, OK
 * and Cancel, and stays hidden until a command shows it. A hint label is shown exactly while
 * Panel1 is hidden, and the tab also has hidden check boxes that only carry mode flags. The mail
 * date lives in two places: mailDateSet_ keeps the full value set last, and the box shows its day.
 * ownDay_ records a day put in by startDay, so that followToday moves only a box nobody changed.
 * held_, together with the disabled boxes, keeps a set-up's day and number until startDay frees
 * them.
 */
#include "app/print/print_tab.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "app/dialogs/date_box.h"
#include "app/print/dialog_dates.h"
#include "documents/cert_numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"

namespace {

// Keeps a widget shown exactly while another one is hidden.
class ShownWhileHidden : public QObject {
  public:
    // The filter is parented to the shown widget, so it is deleted with it. The first setVisible
    // matches the current state, because no event has arrived yet.
    ShownWhileHidden(QWidget* shown, QWidget* watched) : QObject(shown), shown_(shown) {
        watched->installEventFilter(this);
        shown->setVisible(watched->isHidden());
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // ShowToParent and HideToParent come when the watched widget's own show() or hide() is
        // called, not when an ancestor is shown. Returning false lets the watched widget handle
        // the event as usual.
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
    edMailDate = ui::named(new TDateBox(Panel1), "edMailDate");
    edCertNumber = ui::named(new QLineEdit(Panel1), "edCertNumber");
    makeCertBox(edCertNumber);
    Label17 = ui::named(new QLabel(kCertNumberCaption, Panel1), "Label17");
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
    // clicked comes from the user, not from setChecked, so followCoverSheet's own setChecked never
    // sets coverChosen_.
    connect(ckCoverSheet, &QCheckBox::clicked, this, [this] { coverChosen_ = true; });
    cbMultiPrint = ui::named(new QCheckBox("Multi Print", Panel1), "cbMultiPrint");
    cbMultiPrint->hide();
    Label19 = ui::named(new QLabel("Number of Forms:", Panel1), "Label19");
    FormCount = ui::named(new QSpinBox(Panel1), "FormCount");
    Label19->hide();
    FormCount->hide();
    btnOk = ui::named(new QPushButton("Ok", Panel1), "btnOk");
    btnCancelPrint = ui::named(new QPushButton("Cancel", Panel1), "btnCancelPrint");

    // These boxes are parented to the tab and put in no layout; hidden, they only hold state.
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
    // The hint owns its watcher, and Panel1 is already hidden here, so the hint starts out shown.
    new ShownWhileHidden(hint, Panel1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(Panel1);
    layout->addWidget(lbInvoices);
    layout->addStretch();
}

TDateTime TPrintTab::mailDate() const {
    const QDate shown = edMailDate->date();
    // The whole part is the day and the fraction the time of day; for example, 45000.75 splits
    // into 45000 and 0.75.
    const TDateTime day = std::floor(mailDateSet_);
    const TDateTime timeOfDay = mailDateSet_ - day;
    // With a valid box date D this gives dayOfDate(D) + 0.75; with an invalid one it gives back
    // 45000.75.
    return (shown.isValid() ? dayOfDate(shown) : day) + timeOfDay;
}

void TPrintTab::setMailDate(TDateTime value) {
    mailDateSet_ = value;
    // Clearing ownDay_ stops followToday from replacing a day a command chose; startDay sets it
    // again right after this call.
    ownDay_ = QDate();
    edMailDate->setDate(dateOfDay(value));
}

void TPrintTab::startDay(TDateTime now) {
    setMailDate(now);
    // This must follow setMailDate, which clears ownDay_.
    ownDay_ = dateOfDay(now);
    held_ = false;
    edMailDate->setEnabled(true);
    edCertNumber->setReadOnly(false);
}

void TPrintTab::holdSetUp(TDateTime day, const std::string& number) {
    setMailDate(day);
    edCertNumber->setText(ui::fromAnsi(number));
    held_ = true;
    edMailDate->setEnabled(false);
    edCertNumber->setReadOnly(true);
}

bool TPrintTab::holdsSetUp() const { return held_; }

void TPrintTab::followToday(TDateTime now) {
    const QDate today = dateOfDay(now);
    // The call returns when no own day is set, when the day has not changed, or when the box no
    // longer shows ownDay_ because someone typed another day. For example, with ownDay_ Monday, a
    // box showing Monday and now on Tuesday, it restarts on Tuesday.
    if (!ownDay_.isValid() || today == ownDay_ || edMailDate->date() != ownDay_) return;
    startDay(now);
}

void TPrintTab::showBatchBoxes() {
    DueDeligence->setChecked(false);
    Label17->setText(kCertNumberCaption);
    Label17->show();
    edCertNumber->show();
    cbMissingDoc->hide();
    // The list goes back to its first entry, or to -1 when it is empty.
    cbMissingDoc->setCurrentIndex(cbMissingDoc->count() > 0 ? 0 : -1);
    Label29->show();
    edSelectedLiens->show();
    rgPrintType->show();
}

void TPrintTab::followCoverSheet(bool companyCover) {
    // Once the user has clicked the box, later company settings no longer change it.
    if (!coverChosen_) ckCoverSheet->setChecked(companyCover);
}

void TPrintTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The signal is emitted after the base handling, so listeners see the tab already shown.
    emit shown();
}
