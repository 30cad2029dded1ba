#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "data/row_changes.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TXbDataSet;

// "Edit Motor Vehicle Agengies": the DMV office of each state of DMV.DBF, chosen by state.
// It edits the offices that are there; it neither adds nor deletes one.
class TfrmDMV : public QDialog {
    Q_OBJECT

  public:
    TfrmDMV(QWidget* owner, TXbDataSet& dmv);

    // Selects that item of the state list and shows its office.
    void MoveRecord(int index);
    // Shows the office of the state in the list's box; empty boxes when there is none.
    void cbStatesChange();
    // Writes the boxes onto the office of the state shown; a state without a row is refused
    // with a message and nothing is written.
    void btnOrdSaveClick();

    QComboBox* cbStates;
    QLineEdit *edTitle, *edAddress1, *edAddress2, *edCity, *edZip;
    QPushButton *btnOrdFirst, *btnOrdPrior, *btnOrdNext, *btnOrdLast, *btnOrdAdd, *btnOrdSave,
        *btnOrdCancel, *btnOrdDelete, *btnOrdClose;

  private:
    TXbDataSet& dmv_;
    // The office as the boxes were filled with it: the baseline of a save.
    rec::LoadedRow shown_;
};

// The STATE of every row from the first, in the dataset's order; an empty table gives one
// empty item.
std::vector<std::string> dmvStateList(TXbDataSet& dmv);
// Where `wanted` is in `states` taken as sorted and compared without regard to case: its index
// when a bisection meets it, else the index where it would go.
int stateListPosition(const std::vector<std::string>& states, const std::string& wanted);

std::string noDmvOfficeMessage(const std::string& state);
