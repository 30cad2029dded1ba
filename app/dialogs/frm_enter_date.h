#pragma once

#include <QDialog>
#include <functional>

#include "platform/core/date_format.h"

class TDateBox;
class QPushButton;

// "Enter Date:": asks for one day. Its creation presets the box to the clock's date; after OK
// the caller reads date(), after Cancel it does nothing further.
class TfrmEnterDate : public QDialog {
    Q_OBJECT

  public:
    using Clock = std::function<TDateTime()>;
    explicit TfrmEnterDate(QWidget* owner = nullptr, Clock clock = dates::Now);

    // Presets the date box to the clock's current date.
    void FormCreate();
    // The day in the box (whole days).
    TDateTime date() const;
    // OK: a box that holds no date is refused with a message and the dialog stays.
    void accept() override;

    TDateBox* RzDateTimeEdit1;
    QPushButton *btnOk, *btnCancel;

  private:
    Clock clock_;
};
