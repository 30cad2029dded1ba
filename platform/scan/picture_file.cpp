#include "platform/scan/picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "platform/scan/image_error.h"
#include "platform/scan/tiff_page.h"

namespace {

// A TIFF page compresses well; a file larger than its largest picture could be is refused
// before it is read into memory.
constexpr qint64 kMaxFileBytes = kMaxPicturePixels * 4;

QImage readTiff(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw EImageError(f.errorString().toStdString());
    if (f.size() > kMaxFileBytes) throw EImageError("The file is too large to be a picture.");
    const QByteArray bytes = f.readAll();
    return tiffpage::decode(bytes.toStdString());
}

QImage readOther(const QString& path, const QByteArray& type) {
    QImageReader reader(path, type);
    reader.setDecideFormatFromContent(false);
    // Qt's own limit as a second guard; the size is checked first.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)));
    if (!reader.canRead()) throw EImageError(reader.errorString().toStdString());
    const QSize size = reader.size();
    if (size.isValid()) checkPictureSize(size.width(), size.height());
    QImage picture = reader.read();
    if (picture.isNull()) throw EImageError(reader.errorString().toStdString());
    checkPictureSize(picture.width(), picture.height());
    return picture;
}

}  // namespace

QImage readPictureFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    const QByteArray type = QFileInfo(file).suffix().toLower().toLatin1();
    try {
        return type == "tif" || type == "tiff" ? readTiff(file) : readOther(file, type);
    } catch (const EImageError& e) {
        throw EImageError("Cannot read the picture " + path + ": " + e.Message());
    }
}
