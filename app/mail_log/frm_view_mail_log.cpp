/*
 * Shows one stored page picture at full size in a scroll area, with a Print button and two buttons
 * that both close the dialog. Printing goes through maillog::printPictureJob on the printer the
 * caller passes in.
 */
#include "app/mail_log/frm_view_mail_log.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/mail_log/mail_log_pages.h"
#include "app/mail_log/page_fields.h"
#include "platform/print/report_printer.h"
#include "platform/ui/named.h"

TfrmViewMailLog::TfrmViewMailLog(QImage picture, TReportPrinter& printer, QWidget* parent)
    : QDialog(parent), picture_(std::move(picture)), printer_(printer) {
    setObjectName("frmViewMailLog");
    setWindowTitle("View Mail Log");
    resize(900, 700);

    // The label is created without a parent; setWidget gives the scroll area ownership of it.
    imgPage = ui::named(new QLabel, "imgPage");
    imgPage->setPixmap(QPixmap::fromImage(picture_));
    ImgEdit1 = ui::named(new QScrollArea(this), "ImgEdit1");
    ImgEdit1->setWidget(imgPage);
    BitBtn1 = ui::named(new QPushButton("Print", this), "BitBtn1");
    btnOrdClose = ui::named(new QPushButton("Close", this), "btnOrdClose");
    BitBtn2 = ui::named(new QPushButton(this), "BitBtn2");
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(btnOrdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ImgEdit1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmViewMailLog::BitBtn1Click);
    connect(btnOrdClose, &QPushButton::clicked, this, &TfrmViewMailLog::btnOrdCloseClick);
    // The icon-only BitBtn2 does the same as Close.
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmViewMailLog::btnOrdCloseClick);
}

void TfrmViewMailLog::BitBtn1Click() {
    printer_.SetupDialog();
    reportingErrors([&] { maillog::printPictureJob(printer_, picture_); });
    // The dialog closes whether the job printed or an error was reported.
    close();
}

void TfrmViewMailLog::btnOrdCloseClick() { close(); }
