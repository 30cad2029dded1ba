#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class TMyDataModule;
class TRadioGroup;

// The new-order dialog: the customer (by name, phone or code, kept in step with each other),
// the law enforcement agency, the VIN, the lien type, the search type and the authority.
class TfrmAddNewOrder : public QDialog {
    Q_OBJECT

  public:
    TfrmAddNewOrder(TMyDataModule& data, bool vinDefault, QWidget* owner = nullptr);

    // The three customer lists and the agency list get their items; each customer list then
    // chooses the entry equal to its text (none, with no text, when it has none).
    void prepare(const std::vector<std::string>& names, const std::vector<std::string>& phones,
                 const std::vector<std::string>& codes, const std::vector<std::string>& agencies,
                 const std::string& name, const std::string& phone, const std::string& code,
                 const std::string& agency);

    // The defaults when the dialog opens: Short, Public Agency Tow, and VIN or License by the
    // company's "Vin Default". Later activations keep what the user chose.
    void FormActivate();
    void rgLienTypeClick();
    void cbCustomerNameChange();
    void cbPhoneChange();
    void cbCusCodeChange();
    // Whether the customer already ordered this VIN.
    void btnFindClick();
    // OK: closes the dialog only when the code box names a customer.
    void btnOkClick();

    QComboBox *cbCustomerName, *cbPhone, *cbCusCode, *cbAgencyName;
    QLineEdit* edVinNumber;
    TRadioGroup *rgLienType, *rgSearchType, *rgAuthority;
    QPushButton *btnFind, *btnOk, *btnCancel;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Finds the customer by `column` under `tag` and shows its name, phone and code in the
    // lists other than `changed`.
    void followCustomer(QComboBox* changed, const char* tag, const char* column);

    TMyDataModule& data_;
    bool vinDefault_;
    bool following_ = false;
    bool activated_ = false;
};

// The message when OK is pressed without a customer code.
extern const char* const kCustomerCodeNeeded;
// Why a code was refused: none given (kCustomerCodeNeeded), or no customer has it.
std::string customerCodeRefused(const std::string& code);
// Finds the customer of `code` (trimmed) under tag "CusCode", which stays set.
bool locateCustomerCode(TMyDataModule& data, const std::string& code);
