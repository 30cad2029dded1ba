#pragma once

#include <QDialog>

#include "app/dialogs/date_box.h"

// A dialog with date boxes: OK is refused while a shown box holds no real day (or, where the
// dialog takes no date, is not empty).
class TDatedDialog : public QDialog {
  public:
    using QDialog::QDialog;

    void accept() override {
        if (TDateBox::checkShown(this, emptyDatesAllowed_)) QDialog::accept();
    }

  protected:
    bool emptyDatesAllowed_ = false;
};
