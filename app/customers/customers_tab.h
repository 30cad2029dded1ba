#pragma once

#include <QWidget>

#include "data/customer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TmsCurrencyEdit;

// The Customers tab: one row of CUSTOMER.DBF in its boxes, with the record bar. What the
// buttons do lives in CustomerScreen; the window binds them by name.
class TCustomersTab : public QWidget {
    Q_OBJECT

  public:
    explicit TCustomersTab(QWidget* owner = nullptr);

    // The add mode: set by Add, ended by Save, Cancel and every move.
    bool AddingCustomer = false;
    // The customer as the boxes were filled with it: a save writes the boxes over this row.
    TCustomer ShownCustomer;
    // The user changed a box since the customer was shown (or started a new one): a refresh
    // keeps the boxes.
    bool UnsavedTyping = false;

    QLineEdit *edCstName, *edCusCode, *edCstAddress, *edCstCity, *edCstZip;
    QComboBox* cbCounty;
    QLineEdit *edCstMAddress, *edCstMCity, *edCstMZip;
    QComboBox* cbSaleDay;
    QLineEdit *edCstPhone, *edCstFax;
    QComboBox* edCstRep;
    QLineEdit *edCstContact, *edCstComments, *edCstNewspaper, *edCstNewsPhone;
    TmsCurrencyEdit *edCstTowing, *edCstRate, *edCstAckFee, *edCstShort, *edCstLong, *edCstDisposal;
    QLineEdit *edCstBar, *edCstSaleTime, *edCounts, *edCstDismantler, *edCPADays;
    QCheckBox *ckbxFixed, *ckbxUseNewBS, *ckbxUseNotice;
    QComboBox* cbCstTerms;
    QLabel *lblAck1, *lblAck2;
    QLineEdit *edAck1, *edAck2;

    QPushButton *btnCstFirst, *btnCstPrior, *btnCstNext, *btnCstLast, *btnCstAdd, *btnCstSave,
        *btnCstCancel, *btnCstFind, *btnCstDelete, *btnCstPrint, *btnCusUptCounts;
};
