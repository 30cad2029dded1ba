/*
 * Builds a named line edit that upper-cases its input, with `owner` as its parent.
 */
#include "app/upper_case_edit.h"

#include <QLineEdit>

#include "platform/ui/upper_case.h"

QLineEdit* upperCaseEdit(QWidget* owner, const char* name, int maxLength) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    if (maxLength) edit->setMaxLength(maxLength);
    ui::makeUpperCase(edit);
    return edit;
}
