#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class TMyDataModule;
class TNewspaper;
class TmsCurrencyEdit;

// "Newspapers": one row of NEWSPAPE.DBF at a time through the dialog's own newspaper object,
// with add, save, cancel, the four moves and a find by name or phone.
class TfrmNewspapers : public QDialog {
    Q_OBJECT

  public:
    TfrmNewspapers(QWidget* owner, TMyDataModule& data);
    ~TfrmNewspapers() override;

    // Ends the add mode, loads the row under the cursor and shows it.
    void FillNewspaper();
    void SaveNewspaper();
    void btnOrdAddClick();
    void btnOrdCancelClick();
    void btnOrdFindClick();

    QLineEdit *edName, *edAdd1, *edAdd2, *edCity, *edCC, *edState, *edZip, *edPhone, *edFax,
        *edTerms, *edContact;
    TmsCurrencyEdit* edAddFee;
    QPushButton *btnOrdFirst, *btnOrdPrior, *btnOrdNext, *btnOrdLast, *btnOrdAdd, *btnOrdSave,
        *btnOrdCancel, *btnOrdFind, *btnOrdDelete, *btnOrdPrint, *btnClose;
    bool Adding = false;

  private:
    TMyDataModule& data_;
    std::unique_ptr<TNewspaper> newspaper_;
};

// "Find Newspaper": search by name or phone (phone chosen at first).
class TfrmFindNewspaper : public QDialog {
    Q_OBJECT

  public:
    enum SearchType { ByName, ByPhone };
    explicit TfrmFindNewspaper(QWidget* owner = nullptr);

    class TRadioGroup* rgSearchType;
    QLineEdit* edSearchFor;
};
