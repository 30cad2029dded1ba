#pragma once

#include <QImage>
#include <string>

// One page from a scanner through SANE, without the scanner's own dialog: the flatbed (never a
// document feeder), black and white (line art), `dpi` dots per inch across and down, a letter
// page from the top-left corner of the bed (less where the bed is smaller). The scanner is
// `device` ("test:0", "genesys:libusb:001:004"), else the one SANE_DEFAULT_DEVICE names, else
// the first one SANE finds. A scanner that offers no line art scans grey and the page is made
// black and white at half brightness.
//
// The page comes back one bit per pixel (Format_Mono, index 1 black) with its resolution set.
// EImageError says why when no page is delivered (no scanner, a scanner error, a cancelled or
// empty scan).
QImage scanPage(const std::string& device = {}, int dpi = 200);
