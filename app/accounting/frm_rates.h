#pragma once

#include <QDialog>

#include "data/rates.h"

class QPushButton;
class TmsCurrencyEdit;

// The billing price list (RATES.DBF) in nine money boxes.
class TfrmRates : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmRates(QWidget* owner = nullptr);

    void fill(const TRates& rates);
    // The nine prices as the boxes hold them, each to the nearest ten-thousandth.
    void take(TRates& rates) const;

    TmsCurrencyEdit *edLienFee, *edAddFee, *edOsMVRFee, *edCancelFee, *edAddKSRFee, *edPostage,
        *edCertFee, *edRePrintFee, *edSReportFee;
    QPushButton *btnOk, *btnCancel;
};
