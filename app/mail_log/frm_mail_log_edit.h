#pragma once

#include <memory>

#include "app/dialogs/dated_dialog.h"
#include "app/mail_log/page_fields.h"

class QPushButton;
class TMailLog;

// "Edit Mail Log": the certified-mail number, page number and mailing date of the stored pages,
// one row of MAILLOGS.DBF at a time. The navigation buttons move tbMailLog and load the row
// into the dialog's own page object (which rewrites the scratch picture); the caller saves to
// the row the dialog leaves the table on.
class TfrmMailLogEdit : public TDatedDialog {
    Q_OBJECT
  public:
    explicit TfrmMailLogEdit(QWidget* parent = nullptr);
    ~TfrmMailLogEdit() override;

    // Shows a loaded page.
    void fill(const TMailLog& log);

    PageFields page;
    QLineEdit* edRecNo;
    QLineEdit* edCertNo;
    QLineEdit* edPageNo;
    TDateBox* edMailed;
    QPushButton* btnFirst;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnLast;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The page the dialog moved to and shows, as loaded; nullptr while it shows the page it was
    // filled with.
    TMailLog* movedTo() const;

  public slots:
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();

  private:
    // Loads the row under tbMailLog's cursor and shows it.
    void loadCurrent();

    std::unique_ptr<TMailLog> mailLog_;
};
