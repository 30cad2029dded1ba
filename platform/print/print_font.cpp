#include "platform/print/print_font.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

QString printFace(const std::string& face) {
    const QString name = QString::fromStdString(face);
    if (name.contains("script", Qt::CaseInsensitive)) return QStringLiteral("Dancing Script");
    return name.contains("narrow", Qt::CaseInsensitive) ? QStringLiteral("Liberation Sans Narrow")
                                                        : QStringLiteral("Liberation Sans");
}

QFont toQFont(const PrintFont& font) {
    // Reports print thousands of texts in one font: the font last made is made once. Kept for
    // the thread's life and never destroyed, so nothing runs after the application has gone.
    thread_local PrintFont* lastKey = nullptr;
    thread_local QFont* last = nullptr;
    if (lastKey && *lastKey == font) return *last;
    QFont f(printFace(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setKerning(false);
    if (!lastKey) {
        lastKey = new PrintFont(font);
        last = new QFont(f);
    } else {
        *lastKey = font;
        *last = f;
    }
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
    // The metrics of the font last measured are kept as the font itself is (toQFont).
    // Single characters (amounts are printed a cell at a time) are measured once per font.
    thread_local PrintFont* key = nullptr;
    thread_local QFontMetricsF* metrics = nullptr;
    thread_local QHash<QChar, double>* single = nullptr;
    if (!key || !(*key == font)) {
        delete metrics;
        metrics = new QFontMetricsF(toQFont(font), &reference);
        if (key) {
            *key = font;
            single->clear();
        } else {
            key = new PrintFont(font);
            single = new QHash<QChar, double>;
        }
    }
    if (text.size() != 1) return metrics->horizontalAdvance(text) / kDpi;
    auto it = single->find(text[0]);
    if (it == single->end()) it = single->insert(text[0], metrics->horizontalAdvance(text) / kDpi);
    return it.value();
}
