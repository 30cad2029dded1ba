/*
 * Narrows a line edit's maximum length to the width of a string column that is looked up by name
 * in a table.
 */
#include "platform/ui/column_limit.h"

#include <QLineEdit>

#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"

namespace ui {

void limitToColumn(QLineEdit* box, const TDataSet& table, const char* column) {
    const TField* field = column ? table.FindField(column) : nullptr;
    // Only ever shrinks the limit: a 30-character column on a box at QLineEdit's default limit
    // sets 30, while a box already limited to 10 stays at 10.
    if (field && field->DataType() == ftString && field->Size() > 0 &&
        field->Size() < box->maxLength())
        box->setMaxLength(field->Size());
}

}  // namespace ui
