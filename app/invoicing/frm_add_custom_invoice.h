#pragma once

#include <functional>
#include <optional>

#include "app/dialogs/dated_dialog.h"
#include "billing/shown_invoice.h"

class QComboBox;
class QLineEdit;

// "Add Custom Invoice": a lien number, its process date and a billing type. Leaving the lien
// number looks the order up and fills in its mailing date.
class TfrmAddCustomInvoice : public TDatedDialog {
    Q_OBJECT

  public:
    // The mailing date of an order number; nothing when no order has it.
    using OrderLookUp = std::function<std::optional<TDateTime>(int orderNo)>;
    explicit TfrmAddCustomInvoice(QWidget* owner = nullptr, OrderLookUp lookUp = {});

    // Leaving the lien number: the order's mailing date into the process date, then the
    // billing type gets the focus.
    void edOrderNumberExit();
    // The line as entered; nothing, with the reason in `error`, when the lien number is not a
    // number or the process date not a date.
    std::optional<billing::CustomLine> line(std::string& error) const;

    QLineEdit* edOrderNumber;
    TDateBox* edMailDate;
    QComboBox* cbFeeType;

  private:
    OrderLookUp lookUp_;
};
