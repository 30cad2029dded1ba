// terminal_window_driver --ini FILE --shot FILE.png: opens the modem terminal in a real window,
// dials, saves a picture of the window from the X server while the call runs (once the answer
// archive has been asked for), and ends when the call has ended: status 0 when it ended with
// the answers unpacked and the picture saved.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "dmv/terminal/frm_qor_term.h"
#include "platform/paths/settings_location.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int ini = args.indexOf("--ini"), shot = args.indexOf("--shot");
    if (ini < 0 || shot < 0 || ini + 1 >= args.size() || shot + 1 >= args.size()) {
        std::fprintf(stderr, "usage: terminal_window_driver --ini FILE --shot FILE.png\n");
        return 2;
    }
    const QString picture = args[shot + 1];
    // As the program starts: the settings file and its drive letters.
    const std::string settings = paths::initSettings({"--ini", args[ini + 1].toStdString()});
    TfrmQorTerm term(nullptr, settings);
    term.FormCreate();
    term.resize(term.sizeHint());
    term.show();

    bool saved = false;
    QObject::connect(&term, &TfrmQorTerm::labelChanged, [&](const QString& text) {
        if (text != "Requsting Download") return;
        // A moment for the window to show what came in before the picture is taken.
        QTimer::singleShot(400, [&] {
            const QPixmap p = term.screen()->grabWindow(term.winId());
            saved = !p.isNull() && p.save(picture, "PNG");
        });
    });
    QTimer::singleShot(500, [&] { term.btnDial->click(); });
    // The call has ended when Dial is enabled again after it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (term.btnDial->isEnabled() && term.Label1->text() != "Telvora SRS Connection Program")
            app.quit();
    });
    poll.start(100);
    QTimer::singleShot(90000, [&] {
        std::fprintf(stderr, "terminal_window_driver: the call did not end\n");
        app.exit(1);
    });
    if (app.exec() != 0) return 1;
    std::printf("label at the end: %s\n", term.Label1->text().toLocal8Bit().constData());
    if (!saved) std::fprintf(stderr, "terminal_window_driver: no picture was saved\n");
    return saved && term.Label1->text() == "Extraction Sucessful" ? 0 : 1;
}
