#include "app/reports/frm_select_customer_sort.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"

// Builds the Customer List sort dialog: a three-item radio group preset on its first item, and OK
// and Cancel buttons; the caller reads the chosen index from rgSort.
TfrmSelectCustomerSort::TfrmSelectCustomerSort(QWidget* owner) : QDialog(owner) {
    setObjectName("frmSelectCustomerSort");
    setWindowTitle("Customer List");
    rgSort = ui::named(new TRadioGroup(QString(), {"CusCode", "Name", "Phone"}, this), "rgSort");
    rgSort->setItemIndex(0);
    // The buttons are wired by hand to accept and reject, so runDialog returns Accepted only on
    // OK.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select Sort Option:", this));
    layout->addWidget(rgSort);
    layout->addWidget(buttons);
}
