#pragma once

#include <QDialog>
#include <QWidget>

#include "app/dialogs/dated_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Motor Vehicle Report (KSR)": the date of the DMV answers to print. OK accepts; closing the
// window any other way cancels.
class TfrmKSRRpt : public TDatedDialog {
    Q_OBJECT

  public:
    explicit TfrmKSRRpt(QWidget* owner = nullptr);
    TDateBox* edReqDate;
};

// "Vehicle Request Log": the request date as typed, or the untransmitted orders.
class TfrmReqLog : public TDatedDialog {
    Q_OBJECT

  public:
    explicit TfrmReqLog(QWidget* owner = nullptr);
    // The day typed as the date box reads it ("" when empty).
    std::string typedDate() const;

    TDateBox* meReqDate;
    QCheckBox* ckUntransmitted;
};

// "Printing...": shown without blocking while the DMV reports print: the order printing, and
// Cancel (or the close box), which stops the run before the next order.
class TfrmPrinting : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmPrinting(QWidget* owner = nullptr);
    QLabel* msLabel1;
    QPushButton* btnCancel;
};
