/*
 * Builds the "Locate Customer" dialog: a combo of customer names and a page-count box starting at
 * "1" and limited by takeWholeNumbers. fillNames walks the whole customers dataset, collects each
 * non-blank CNAME and refills the combo. Each change of the shown name then calls Locate on the
 * dataset by CNAME. pages() converts the count and throws EConvertError for anything below one.
 */
#include "app/print/get_customer_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/number_box.h"
#include "app/whole_number.h"
#include "data/text_helpers.h"
#include "platform/core/exception.h"
#include "platform/dataset/db_error.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "xb_dataset.h"

TGetCustomerDlg::TGetCustomerDlg(TXbDataSet& customers, QWidget* owner)
    : QDialog(owner), customers_(customers) {
    setObjectName("GetCustomerDlg");
    setWindowTitle("Locate Customer");
    cbCustomerName = ui::named(new QComboBox(this), "cbCustomerName");
    edPages = ui::named(new QLineEdit("1", this), "edPages");
    takeWholeNumbers(edPages);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbCustomerName, &QComboBox::currentTextChanged, this,
            &TGetCustomerDlg::cbCustomerNameChange);

    auto* form = new QFormLayout(this);
    form->addRow("Choose a Customer:", cbCustomerName);
    form->addRow("Number of Pages:", edPages);
    form->addRow(buttons);
}

void TGetCustomerDlg::fillNames() {
    QStringList names;
    // The walk leaves the cursor at Eof. The locate at the end puts it back on a row, but with no
    // names at all it stays at Eof.
    for (customers_.First(); !customers_.Eof(); customers_.Next()) {
        const std::string name = customers_.FieldByName("CNAME").AsString();
        if (!IsBlank(name)) names << ui::fromAnsi(name);
    }
    cbCustomerName->clear();
    cbCustomerName->addItems(names);
    // The label printed is the row under the cursor: it follows the name shown from the start.
    cbCustomerNameChange();
}

int TGetCustomerDlg::pages() const {
    const int count = wholeNumber(edPages->text());
    // A result of 0 or below, for example "0", raises the error with the typed text in its
    // message.
    if (count < 1)
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {ui::toAnsi(edPages->text())}));
    return count;
}

void TGetCustomerDlg::cbCustomerNameChange() {
    const std::string name = ui::toAnsi(cbCustomerName->currentText());
    // An empty text, as when the list is empty, leaves the cursor where it is. The result of
    // Locate is not checked.
    if (!name.empty()) customers_.Locate("CNAME", Variant(name), 0);
}
