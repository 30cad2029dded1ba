#pragma once

#include <QImage>
#include <string>

// Reads a picture file whose type its extension gives: ".tif" and ".tiff" through libtiff, the
// others (".png", ".bmp", ".jpg", ...) through Qt's readers. The size the file claims is
// checked before its pixels are read, so a damaged or hostile file cannot exhaust memory.
// EImageError names the file and the reason when it cannot be read.
QImage readPictureFile(const std::string& path);
