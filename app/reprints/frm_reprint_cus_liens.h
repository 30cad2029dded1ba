#pragma once

#include <string>
#include <vector>

#include "app/dialogs/dated_dialog.h"

class QComboBox;
class QPushButton;
class TRadioGroup;
struct ReprintRequest;

// "Reprint Customer Liens": the customer, the range of dates mailed, the group of lien types and
// the document or packet to print for each order.
class TfrmRePrintCusLiens : public TDatedDialog {
    Q_OBJECT

  public:
    // `names` fill the customer list; the code at the picked index is the customer's.
    TfrmRePrintCusLiens(const std::vector<std::string>& names,
                        const std::vector<std::string>& codes, QWidget* owner = nullptr);

    // What the dialog holds; the dates as they are shown. A list-index error when no customer
    // is picked.
    ReprintRequest request() const;

    QComboBox* cbCustomers;
    TDateBox *edStartDate, *edEndDate;
    TRadioGroup *rgLienType, *rgForms;
    QPushButton *btnOk, *btnCancel;

  private:
    std::vector<std::string> codes_;
};
