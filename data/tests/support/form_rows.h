#pragma once

#include <string>

class QImage;
class TXbDataSet;

// The bytes of `image` as a BMP file, the form a DMVFORMS.DBF row holds its image in.
std::string bitmapBytes(const QImage& image);

// Appends a DMVFORMS.DBF row: NUMBER, LANDSCAPE and the image bytes in FORM, written as they
// are (no code-page translation).
void appendFormRow(TXbDataSet& forms, const std::string& number, bool landscape,
                   const std::string& bytes);
