#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace ui {

// The text without control characters (tabs, line breaks, bells, ...): a run of them that
// joined two words becomes one blank, any other goes. `cursor`, a position in `text` when
// given, becomes the same place in the result.
QString withoutControlCharacters(const QString& text, int* cursor = nullptr);

// A one-line box keeps no control characters: what the user pastes into it loses them, as no
// column shows or prints them.
void dropControlCharacters(QLineEdit* box);
// The same for every one-line box inside `area`.
void dropControlCharactersIn(QWidget* area);

}  // namespace ui
