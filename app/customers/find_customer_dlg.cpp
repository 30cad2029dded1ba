/*
 * Builds the find dialog as one vertical stack: a search-by group preset to Name, an upper-case
 * text box, a partial-search check box and OK/Cancel. Each showing puts the focus into the text
 * box.
 */
#include "app/customers/find_customer_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/upper_case.h"

TFindCustomerDlg::TFindCustomerDlg(QWidget* owner) : QDialog(owner) {
    setObjectName("FindCustomerDlg");
    setWindowTitle("Find Customer");
    rgSearchBy = ui::named(new TRadioGroup("Search By", {"Name", "CustCode", "Phone Number"}, this),
                           "rgSearchBy");
    // The group lists Name, CustCode and Phone Number in the same order as the SearchBy enum, so
    // its item index equals the enum value; ByName is index 0.
    rgSearchBy->setItemIndex(ByName);
    edSearchFor = ui::upperCaseEdit(this, "edSearchFor");
    chkbFuzzy = ui::named(new QCheckBox("Use Partial Search", this), "chkbFuzzy");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgSearchBy);
    layout->addWidget(new QLabel("Enter Search Information:", this));
    layout->addWidget(edSearchFor);
    layout->addWidget(chkbFuzzy);
    layout->addWidget(buttons);
}

void TFindCustomerDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus is set after the base show on every showing, so a reopened dialog is ready for
    // typing.
    edSearchFor->setFocus();
}
