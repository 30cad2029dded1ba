#include "app/main/frm_about.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/program_name.h"

TfrmAbout::TfrmAbout(QWidget* owner) : QDialog(owner) {
    setObjectName("frmAbout");
    setWindowTitle("About");

    auto* picture = new QLabel(this);
    // The picture is the style's stock network-drive icon at 48x48 pixels, not an image file.
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    ProductName = new QLabel(ui::programName(), this);
    ProductName->setObjectName("ProductName");
    Version = new QLabel(this);
    Version->setObjectName("Version");
    Copyright = new QLabel(this);
    Copyright->setObjectName("Copyright");

    auto* rows = new QFormLayout;
    rows->addRow("Product:", ProductName);
    rows->addRow("Version:", Version);
    rows->addRow("Copyright:", Copyright);
    // The picture keeps to the top of its column; stretch factor 1 gives the label rows all extra
    // width.
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(rows, 1);

    auto* description = new QPlainTextEdit(this);
    description->setObjectName("Comments");
    description->setReadOnly(true);
    description->setPlainText(
        "Keeps the orders of lien sales of stored vehicles and vessels: owner look-ups through "
        "the DMV records vendors, lien dates and fees, DMV forms and notices, certified-mail "
        "logs and billing.");

    msColorBitBtn1 = new QPushButton("Close", this);
    msColorBitBtn1->setObjectName("msColorBitBtn1");
    // Close ends the dialog through myColorBitBtn1Click, which calls close().
    connect(msColorBitBtn1, &QPushButton::clicked, this, &TfrmAbout::myColorBitBtn1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(description);
    layout->addWidget(msColorBitBtn1, 0, Qt::AlignRight);
}
