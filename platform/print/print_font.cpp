#include "platform/print/print_font.h"

#include <QFontMetricsF>
#include <QImage>

QString printFace(const std::string& face) {
    return QString::fromStdString(face).contains("narrow", Qt::CaseInsensitive)
               ? QStringLiteral("Liberation Sans Narrow")
               : QStringLiteral("Liberation Sans");
}

QFont toQFont(const PrintFont& font) {
    QFont f(printFace(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setKerning(false);
    return f;
}

double textWidthInches(const PrintFont& font, const QString& text) {
    // Measured on a 1200 dpi reference surface, the same for every backend.
    constexpr int kDpi = 1200;
    static const QImage reference = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
        return image;
    }();
    return QFontMetricsF(toQFont(font), &reference).horizontalAdvance(text) / kDpi;
}
