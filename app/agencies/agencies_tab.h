#pragma once

#include <QWidget>

#include "data/agency.h"

class QLineEdit;
class QPushButton;

// The Agencies tab: one row of public.dbf in its boxes, with the record bar. What the buttons do
// lives in AgencyScreen; the window binds them by name.
class TAgenciesTab : public QWidget {
    Q_OBJECT

  public:
    explicit TAgenciesTab(QWidget* owner = nullptr);

    // The add mode, apart from the customers' one: set by Add, ended by Save, Cancel and moves.
    bool AddingAgency = false;
    // The agency as the boxes were filled with it: a save writes the boxes over this row.
    TAgency ShownAgency;
    // The user changed a box since the agency was shown (or started a new one): a refresh
    // keeps the boxes.
    bool UnsavedTyping = false;

    QLineEdit *edAgyName, *edAgyCode, *edAgyAdd, *edAgyCity, *edAgyState, *edAgyZip, *edAgyAttn,
        *edAgyPhone, *edAgyFax, *edAgyCC;
    QPushButton *btnAgFirst, *btnAgPrior, *btnAgNext, *btnAgLast, *btnAgAdd, *btnAgSave,
        *btnAgCancel, *btnAgFind, *btnAgDelete, *btnAgPrint, *btnAgClose;
};
