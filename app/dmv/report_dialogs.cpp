/*
 * Builds the three DMV print dialogs in code and gives each widget an object name so other code
 * can find it by that name. The two date dialogs derive from TDatedDialog and differ in their date
 * box and in whether an empty date is accepted. The "Printing..." window is a plain widget with
 * the Qt::Dialog flag, so it shows as a window of its own.
 */
#include "app/dmv/report_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/date_box.h"
#include "app/print/dialog_dates.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

TfrmKSRRpt::TfrmKSRRpt(QWidget* owner) : TDatedDialog(owner) {
    setObjectName("frmKSRRpt");
    setWindowTitle("Motor Vehicle Report (KSR)");
    edReqDate = ui::named(new TDateBox(this), "edReqDate");
    // The box starts on the program's day, so pressing OK at once asks for that day's answers.
    edReqDate->setDate(programDay());
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    // Named so the OK button can be found by its object name, like the other widgets.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    auto* form = new QFormLayout;
    form->addRow("Date of the Answers:", edReqDate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TfrmReqLog::TfrmReqLog(QWidget* owner) : TDatedDialog(owner) {
    // Without a date the log lists what its check box chooses.
    emptyDatesAllowed_ = true;
    setObjectName("frmReqLog");
    setWindowTitle("Vehicle Request Log");
    meReqDate = ui::named(new TDateBox(this), "meReqDate");
    // Starts unchecked, so the dated log is chosen unless the box is ticked.
    ckUntransmitted = ui::named(new QCheckBox("Untransmitted Records", this), "ckUntransmitted");
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    auto* form = new QFormLayout;
    form->addRow("Enter Date to Print:", meReqDate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ckUntransmitted);
    layout->addWidget(buttons);
}

// Returns the box's raw text rather than a parsed date, so the caller gets the entry exactly as
// typed.
std::string TfrmReqLog::typedDate() const { return meReqDate->typedText(); }

TfrmPrinting::TfrmPrinting(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    setObjectName("frmPrinting");
    setWindowTitle("Printing...");
    msLabel1 = ui::named(new QLabel(this), "msLabel1");
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(msLabel1);
    layout->addWidget(btnCancel);
    // Room for the whole title beside the title bar's buttons, and for any order number.
    setMinimumSize(320, 100);
}
