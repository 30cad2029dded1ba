#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;
class TReportPrinter;

// "View Mail Log": shows one stored page, and prints it as a job of its own.
class TfrmViewMailLog : public QDialog {
    Q_OBJECT
  public:
    TfrmViewMailLog(QImage picture, TReportPrinter& printer, QWidget* parent = nullptr);

    QScrollArea* ImgEdit1;
    QLabel* imgPage;
    QPushButton* BitBtn1;
    QPushButton* btnOrdClose;
    QPushButton* BitBtn2;

  public slots:
    // "Print": the printer set-up, then, whatever it answers, the page on one sheet as the job
    // "Mail Log Image"; the dialog closes.
    void BitBtn1Click();
    void btnOrdCloseClick();

  private:
    QImage picture_;
    TReportPrinter& printer_;
};
