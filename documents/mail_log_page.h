#pragma once

#include <QImage>

struct DocumentContext;

// The picture of the scanned mail-log page under tbMailLog's cursor, read from its stored TIFF
// in memory. EImageError when the stored picture cannot be read.
QImage StoredMailLogPicture();

// Prints the scanned mail-log page of the context's order (its DMV2 and DMV3) on the open job:
// turned a quarter turn as form images are, top-left corner at the page's origin, each pixel
// 1/300 inch, so its printed size follows from its pixels. Sets FormContrast, which stays set.
// An order whose page is not stored prints nothing; the caller ends the page.
void PrintMailLogPage(DocumentContext& c);
