#pragma once

class QDialog;
class QDialogButtonBox;

namespace ui {

// The OK and Cancel buttons of a dialog ("btnOK", the default, and "btnCancel"), accepting and
// rejecting it; the caller places the box in its layout.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

}  // namespace ui
