// grab_window WINDOW-ID FILE.png: saves a picture of an X window, as the screen shows it.
// grab_window --title-width TEXT: prints the width in pixels of a title in the bold font the
// program's windows use.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: grab_window WINDOW-ID FILE.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (std::string(argv[1]) == "--title-width") {
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        std::printf("%d\n", QFontMetrics(bold).horizontalAdvance(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    const WId window = std::stoull(argv[1]);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "grab_window: cannot save window %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
