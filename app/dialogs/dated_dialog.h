#pragma once

#include <QDialog>

#include "app/dialogs/date_box.h"
#include "app/number_box.h"

// A dialog with date boxes: OK is refused while a shown box holds no real day (or, where the
// dialog takes no date, is not empty), and where the dialog checks its numbers, while a shown
// number box holds no whole number.
class TDatedDialog : public QDialog {
  public:
    using QDialog::QDialog;

    void accept() override {
        if (!TDateBox::checkShown(this, emptyDatesAllowed_)) return;
        if (numbersChecked_ && !checkWholeNumbers(this)) return;
        QDialog::accept();
    }

  protected:
    bool emptyDatesAllowed_ = false;
    bool numbersChecked_ = false;
};
