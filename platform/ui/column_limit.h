#pragma once

class QLineEdit;
class TDataSet;

namespace ui {

// Lets a text box take no more characters than the text column it is saved to holds, as the
// open table has it (older data folders may have narrower columns); a narrower limit of the
// box's own stays. A column the table lacks, or one of another kind, leaves the box as it is.
void limitToColumn(QLineEdit* box, const TDataSet& table, const char* column);

}  // namespace ui
