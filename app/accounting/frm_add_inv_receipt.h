#pragma once

#include <functional>

#include "app/dialogs/dated_dialog.h"
#include "billing/ledger.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRadioGroup;
class TmsCurrencyEdit;

// "Add Invoices/Receipt": one ledger row to add or edit. A dialog that adds proposes the
// numbers of the row each time its type is chosen; one that edits proposes nothing.
class TfrmAddInvReceipt : public TDatedDialog {
    Q_OBJECT

  public:
    // The numbers proposed for a type: true for "Receipt". Returns the invoice and receipt
    // numbers to show.
    using Proposer = std::function<std::pair<int, int>(bool receipt)>;

    explicit TfrmAddInvReceipt(QWidget* owner = nullptr);

    // An adding dialog gets a proposer; nullptr makes it one that edits.
    void setProposer(Proposer proposer) { propose_ = std::move(proposer); }
    // Shows `entry` (its type chosen, which proposes numbers when adding).
    void fill(const ledger::Entry& entry);
    // The row as the controls hold it; EConvertError for a number that is not a whole number.
    ledger::Entry entry() const;

    // The type chosen: its number's box open, the other's greyed and 0; the numbers of that
    // type proposed when the dialog adds.
    void gpInvoiceTypeClick();

    QLineEdit *edInvNo, *edRecpNo, *edCusRefer;
    TDateBox *edIDate, *edPdDate;
    TmsCurrencyEdit* edInvAmount;
    TRadioGroup* gpInvoiceType;
    QPlainTextEdit* edNotes;
    QPushButton *btnOk, *btnCancel;

  private:
    // Opens the box of the chosen type's number and greys the other.
    void showTypeBoxes();

    Proposer propose_;
    // The type whose amount the box shows.
    int typeShown_ = -1;
};
