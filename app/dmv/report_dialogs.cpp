#include "app/dmv/report_dialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

TfrmKSRRpt::TfrmKSRRpt(QWidget* owner) : QDialog(owner) {
    setObjectName("frmKSRRpt");
    setWindowTitle("Motor Vehicle Report (KSR)");
    edReqDate = ui::named(new QDateEdit(QDate::currentDate(), this), "edReqDate");
    edReqDate->setCalendarPopup(true);
    edReqDate->setDisplayFormat("MM/dd/yyyy");
    auto* ok = ui::named(new QPushButton("OK", this), "btnOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edReqDate);
    layout->addWidget(ok);
}

TfrmReqLog::TfrmReqLog(QWidget* owner) : QDialog(owner) {
    setObjectName("frmReqLog");
    setWindowTitle("Vehicle Request Log");
    meReqDate = ui::named(new QLineEdit(this), "meReqDate");
    // Each place takes a digit or stays blank; the slashes are kept in the text.
    meReqDate->setInputMask("00/00/0000;_");
    ckUntransmitted = ui::named(new QCheckBox("Untransmitted Records", this), "ckUntransmitted");
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    auto* form = new QFormLayout;
    form->addRow("Enter Date to Print:", meReqDate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ckUntransmitted);
    layout->addWidget(buttons);
}

std::string TfrmReqLog::typedDate() const {
    // The display text holds every place, the unfilled ones as the blank character.
    QString text = meReqDate->displayText();
    text.replace('_', ' ');
    return ui::toAnsi(text);
}

TfrmPrinting::TfrmPrinting(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    setObjectName("frmPrinting");
    setWindowTitle("Printing...");
    msLabel1 = ui::named(new QLabel(this), "msLabel1");
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(msLabel1);
    layout->addWidget(btnCancel);
}
