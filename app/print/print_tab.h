#pragma once

#include <QDate>
#include <QWidget>
#include <string>

#include "platform/core/date_format.h"

class TDateBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TRadioGroup;

// The caption of the batch number's box, as the tab is made and as Cancel leaves it.
inline constexpr const char* kCertNumberCaption = "Certified Mail Number:";

// The Print tab: the mail date and the choices of a print batch on Panel1 (hidden until a
// command prepares a run), and the hidden boxes that carry a command's mode to the run.
class TPrintTab : public QWidget {
    Q_OBJECT

  public:
    explicit TPrintTab(QWidget* owner = nullptr);

    // The mail date box as a date-and-time value, and set from one. The box shows the day; the
    // time of day set last goes with it, and a box without a real day gives the day set last.
    TDateTime mailDate() const;
    // A day a command chose (or the user typed) stays until the user changes it.
    void setMailDate(TDateTime value);
    // The program's own day: today at start-up, and again whenever a set-up starts a run that
    // prints on it, a run ends or the tab is left with Cancel, so no day one run used is taken
    // by a later one unseen. followToday moves the box to a new day only while it still shows
    // the program's own day, so a day the user typed or a command chose outlives activations,
    // message boxes and midnight.
    void startDay(TDateTime now);
    void followToday(TDateTime now);
    // The day and batch number a set-up chose its orders by (customer copies): shown, and held
    // so that no day or number typed afterwards goes on forms of orders picked by the set-up's.
    // startDay frees the boxes again.
    void holdSetUp(TDateTime day, const std::string& number);
    bool holdsSetUp() const;
    // The boxes every batch set-up starts from: the number box under its caption, the count
    // and the print type; a due-diligence mode ends and its document list goes.
    void showBatchBoxes();
    // The company's cover-sheet setting into ckCoverSheet, only until the user ticks or clears
    // the box: from then on the user's choice stays.
    void followCoverSheet(bool companyCover);

    QWidget* Panel1;
    TDateBox* edMailDate;
    // The batch certified-mail number and its label.
    QLineEdit* edCertNumber;
    QLabel* Label17;
    // The number of orders picked.
    QLineEdit* edSelectedLiens;
    QLabel* Label29;
    // "All Liens", "Mailing Copies", "Customer Packets".
    TRadioGroup* rgPrintType;
    QCheckBox* ckCoverSheet;
    // The missing-document list of the due-diligence mode.
    QComboBox* cbMissingDoc;
    QComboBox* cbCustomer;
    QLabel* Label26;
    QCheckBox* cbMultiPrint;
    QLabel* Label19;
    QSpinBox* FormCount;
    QPushButton *btnOk, *btnCancelPrint;
    // The progress text of the billing commands; hidden until one shows it.
    QLabel* lbInvoices;

    // Mode flags, never shown.
    QCheckBox *Boats, *BillOfSales, *DueDeligence, *Acquisitions, *cbStorageNotice, *LegalNotice;

  signals:
    void shown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TDateTime mailDateSet_ = 0;
    // The day the program itself put into the box; invalid once a command set another.
    QDate ownDay_;
    // The user ticked or cleared ckCoverSheet.
    bool coverChosen_ = false;
    // A set-up holds the day and number (holdSetUp).
    bool held_ = false;
};
