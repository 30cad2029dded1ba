/*
 * Helpers that build rows of the forms table for tests: bitmapBytes turns an image into the bytes
 * of a BMP file, and appendFormRow stores such bytes in a new row's memo with its name, number and
 * orientation.
 */
#include "support/form_rows.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "platform/dataset/field_classes.h"
#include "xb_dataset.h"

std::string bitmapBytes(const QImage& image) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // Saving with the BMP format writes a whole file, header included, into the byte array.
    image.save(&buffer, "BMP");
    return std::string(bmp.constData(), static_cast<size_t>(bmp.size()));
}

void appendFormRow(TXbDataSet& forms, const std::string& number, bool landscape,
                   const std::string& bytes) {
    forms.Append();
    forms.FieldByName("NAME").SetAsString("Form " + number);
    forms.FieldByName("NUMBER").SetAsString(number);
    forms.FieldByName("LANDSCAPE").SetAsBoolean(landscape);
    auto& memo = dynamic_cast<TBlobField&>(forms.FieldByName("FORM"));
    // Translation is turned off before the bytes are set, so the image bytes are stored unchanged.
    memo.SetTransliterate(false);
    memo.SetAsString(bytes);
    forms.Post();
}
