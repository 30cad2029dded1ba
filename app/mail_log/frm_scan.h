#pragma once

#include <QDialog>
#include <string>

#include "app/mail_log/page_fields.h"

class QCheckBox;
class QProgressBar;
class QPushButton;
class TMailLog;

// "QorScan": scans or imports one certified-mail log page and stores it in MAILLOGS.DBF under
// its batch's certified-mail number and page number (through `mailLog`, the main window's page
// object), and stamps the page number into the orders of the batch.
class TfrmScan : public QDialog {
    Q_OBJECT
  public:
    // `scanner`: the SANE device to scan from; empty for the default one.
    explicit TfrmScan(TMailLog& mailLog, std::string scanner = {}, QWidget* parent = nullptr);

    // edCertNo, edPageNo, edMailed.
    PageFields page;
    QLineEdit* edStart;
    QLineEdit* edEnd;
    QLineEdit* edCount;
    QProgressBar* ProgressBar1;
    QCheckBox* cbImportImage;
    QPushButton* btnPost;
    QPushButton* btnScan;
    QPushButton* btnClose;

  public slots:
    // Scans a page (or, with "Import Image", reads a picture file the user picks) and stores
    // it as the typed page.
    void btnScanClick();
    // "&Update": stamps the page number into the orders from "Start:" to "End:" that carry
    // the typed certified-mail number.
    void btnPostClick();
    void cbImportImageClick();
    void btnCloseClick();

  private:
    // The picture to store: scanned, or read from the file the user picks; a null picture when
    // the user cancelled the pick. The page object takes the typed values on the way.
    QImage acquire();

    TMailLog& mailLog_;
    std::string scanner_;
};
