#pragma once

class QLineEdit;
class QWidget;

namespace ui {

// A box too narrow for some of its values: away from the focus it shows the start of its text,
// and its whole text is its tooltip.
void showStartAndWhole(QLineEdit* box);

// showStartAndWhole for every line edit under `area` but those inside spin and combo boxes.
void showStartAndWholeIn(QWidget* area);

// The width a box needs for `characters` capitals or digits of its font, frame included.
int widthForCharacters(const QLineEdit* box, int characters);

}  // namespace ui
