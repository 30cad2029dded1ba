/*
 * Caps the box at the longest certified number, widens it to show that many characters, and shows
 * the number from its start.
 */
#include "app/cert_box.h"

#include <QLineEdit>

#include "documents/cert_numbers.h"
#include "platform/ui/whole_text.h"

void makeCertBox(QLineEdit* box) {
    box->setMaxLength(kCertNumberBoxLength);
    box->setMinimumWidth(ui::widthForCharacters(box, kCertNumberBoxLength));
    ui::showStartAndWhole(box);
}
