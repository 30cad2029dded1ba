/*
 * Builds a right-aligned OK/Cancel row wired to the dialog's accept and reject. The new buttons
 * are returned through the reference parameters.
 */
#include "app/dialogs/ok_cancel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/named.h"

QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = ui::named(new QPushButton("OK", dialog), "btnOk");
    ok->setDefault(true);
    cancel = ui::named(new QPushButton("Cancel", dialog), "btnCancel");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right.
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
