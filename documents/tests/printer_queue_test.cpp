// A document printed through the system-printer backend to a real print queue: a private
// cupsd with a PDF queue, whose output file must hold the pages printed.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/print/printer_backend.h"
#include "platform/testing/test_temp_folder.h"
#include "support/document_kit.h"
#include "support/form_markers.h"

namespace printer_queue_test {

namespace {

// The queue name is both the `-p` argument given to lpadmin and the name QPrinterInfo looks up, so
// the two must stay the same.
constexpr const char* kQueue = "ClaimdeskPdf";
// The PPD lpadmin installs for the queue; it is an absolute system path, so on a machine without
// it lpadmin fails and the test stops with lpadmin's own output.
constexpr const char* kPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// WriteOnly truncates the file, so each call replaces any earlier content. ASSERT_TRUE only
// returns from this void helper, and the constructor goes on; a config that could not be written
// then shows up as cupsd failing to start.
void writeText(const QString& file, const QString& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Waits up to `seconds` for `done`.
template <typename Done>
bool waitFor(Done done, int seconds) {
    // Polls against a steady clock every 100 ms, so changes to the wall clock neither shorten nor
    // stretch the wait; with seconds = 15 that is about 150 checks.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        QThread::msleep(100);
    }
    // One last check after the deadline, so a condition that came true during the final sleep
    // still counts; with seconds = 0 this is the only check.
    return done();
}

// A cupsd of the test's own: its configuration, spool and socket in a folder of its own, so
// nothing of the machine's printing set-up is used or changed.
class PrivateCups {
  public:
    // Sets up the folder, writes both config files, then starts cupsd. Any failure leaves started_
    // false with the reason in why_, so the test can skip.
    PrivateCups() {
        dir_ = QString::fromStdString(TestTempFolder("claimdesk-cups"));
        // The filters run as the spooler's own user: they must reach the scratch folder.
        QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        // These five subfolders are the RequestRoot, TempDir, CacheDir, StateDir and log locations
        // named in cups-files.conf below, and they exist before cupsd starts.
        for (const char* sub : {"spool", "tmp", "cache", "state", "log"}) QDir(dir_).mkdir(sub);
        // 01777 is world-writable with the sticky bit, the usual shared temp folder mode: filters
        // run as another user can create files there but cannot delete each other's.
        chmod((dir_ + "/tmp").toLocal8Bit().constData(), 01777);
        // cupsd listens on this path, clients reach it through CUPS_SERVER, and its appearance on
        // disk is the sign, waited for below, that the daemon is ready.
        socket_ = dir_ + "/cups.sock";
        // Every location and operation is allowed to everyone with no authentication, so lpadmin
        // can add the queue without credentials; Listen on a path gives only a local socket.
        writeText(dir_ + "/cupsd.conf",
                  "Listen " + socket_ +
                      "\nWebInterface No\nLogLevel info\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                      "  </Limit>\n</Policy>\n");
        // Every place cupsd writes is inside the private folder, while filter programs and data
        // still come from the system's /usr/lib/cups and /usr/share/cups.
        writeText(dir_ + "/cups-files.conf",
                  "ServerRoot " + dir_ + "\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ +
                      "/tmp\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ + "/state\nErrorLog " +
                      dir_ + "/log/error_log\nAccessLog " + dir_ + "/log/access_log\nPageLog " +
                      dir_ +
                      "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                      "SystemGroup root\n");
        // PATH first, then /usr/sbin, which an ordinary user's PATH often lacks.
        QString cupsd = QStandardPaths::findExecutable("cupsd");
        if (cupsd.isEmpty()) cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin"});
        // A missing cupsd sets why_ and leaves started_ false, which the test turns into a skip
        // rather than a failure.
        if (cupsd.isEmpty()) {
            why_ = "cupsd is not installed";
            return;
        }
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground so this QProcess owns it and the destructor can stop
        // it; -c and -s name the two files written above.
        daemon_.start(cupsd, {"-f", "-c", dir_ + "/cupsd.conf", "-s", dir_ + "/cups-files.conf"});
        // A started process is not yet a ready daemon: both the start and the socket's appearance
        // must happen in time. On either timeout the merged output becomes the skip reason.
        if (!daemon_.waitForStarted(10000) ||
            !waitFor([&] { return QFileInfo::exists(socket_); }, 15)) {
            why_ = "cupsd did not start: " + daemon_.readAll().toStdString();
            return;
        }
        started_ = true;
    }

    // Stops the daemon before its folder is deleted: terminate, up to 10 s, then kill and up to 5
    // s more.
    ~PrivateCups() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(10000)) daemon_.kill();
            daemon_.waitForFinished(5000);
        }
        if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
    }

    bool started() const { return started_; }
    const std::string& why() const { return why_; }
    const QString& socket() const { return socket_; }
    // An empty string when the log cannot be opened; the test shows the last 3000 characters of it
    // when no PDF arrives.
    QString errorLog() const {
        QFile f(dir_ + "/log/error_log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Runs a CUPS command against this daemon; its output, or the reason it failed.
    bool run(const QString& program, const QStringList& args, QString& output) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", socket_);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(30000) && p.exitCode() == 0;
        output = QString::fromUtf8(p.readAll());
        return ok;
    }

  private:
    QString dir_, socket_;
    QProcess daemon_;
    // True only once the socket file exists; why_ is set only on the failure paths.
    bool started_ = false;
    std::string why_;
};

// Where the PDF queue's driver writes the files of the user who prints: its "Out" setting,
// else its built-in folder.
QString pdfOutputFolder() {
    // Starts from the driver's default folder and takes the value of an `Out ` line in
    // /etc/cups/cups-pdf.conf if the file is readable; a later Out line overrides an earlier one,
    // and `#Out` lines are ignored because they don't start with "Out ". Then ${HOME} and ${USER}
    // are expanded for the real uid; for example, "${HOME}/PDF" with home /root becomes /root/PDF.
    const passwd* user = getpwuid(getuid());
    QString out = "/var/spool/cups-pdf/${USER}";
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n'))
            if (line.startsWith("Out ")) out = line.mid(4).trimmed();
    out.replace("${HOME}", QString::fromLocal8Bit(user->pw_dir));
    out.replace("${USER}", QString::fromLocal8Bit(user->pw_name));
    return out;
}

// Reads the "Pages:" line of pdfinfo's output. It gives -1 if pdfinfo is missing, fails, takes
// over 30 s or prints no such line, so only a result above 0 marks a readable PDF.
int pageCount(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(p.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(PrinterQueue, ATwoPageDocumentReachesAPdfQueueOfAPrivateCupsd) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the PDF queue's driver writes only for a cupsd run as root";
    PrivateCups cups;
    // A skip, not a failure, on machines where the private daemon cannot run.
    if (!cups.started()) GTEST_SKIP() << cups.why();
    // The printing library finds the daemon through this, read at its first use.
    setenv("CUPS_SERVER", cups.socket().toLocal8Bit().constData(), 1);
    QString output;
    // `-v cups-pdf:/` sends the queue's output to the cups-pdf backend, and -E enables the queue
    // and lets it accept jobs.
    ASSERT_TRUE(
        cups.run("lpadmin", {"-p", kQueue, "-v", "cups-pdf:/", "-P", kPdfDriver, "-E"}, output))
        << output.toStdString();

    DocumentKit kit;
    const QPrinterInfo queue = QPrinterInfo::printerInfo(kQueue);
    // A null info means the printing library, reaching cupsd through CUPS_SERVER, does not list
    // the queue lpadmin just added.
    ASSERT_FALSE(queue.isNull()) << "the queue is not seen";
    // A real QPrinter on the queue at high resolution, instead of the RecordingBackend that
    // DocumentKit's own printer uses.
    auto backend = std::make_unique<PrinterBackend>(
        std::make_unique<QPrinter>(queue, QPrinter::HighResolution));
    TReportPrinter printer(std::move(backend));
    TPrintFrame frame(printer, kit.state, *kit.data, kit.formImages, kit.loadedFormNumbers,
                      kit.ws.tempFolder());

    // The pid makes the title differ between concurrent runs, and the search below uses it as a
    // filename prefix, so only this run's output matches.
    const QString title = QString("claimdesk-queue-%1").arg(getpid());
    const QString folder = pdfOutputFolder();
    // The job is expected to yield exactly two pages: the form and first text, then NewPage and
    // the second text; EndPrintJob ends the job on the queue.
    frame.StartPrintJob(title.toStdString(), "Portrait", "Duplex");
    ASSERT_TRUE(printer.Printing());
    frame.NewDrawForm("668");
    frame.PrintTextAt(0, "FIRST PAGE", 1, 1, kit.state.PrintFont);
    printer.NewPage();
    frame.PrintTextAt(0, "SECOND PAGE", 1, 1, kit.state.PrintFont);
    frame.EndPrintJob();

    QString written;
    // A matching file may appear before it is complete, so it counts only once pdfinfo reports at
    // least one page. The folder is checked every 100 ms for up to 90 s; if several files match,
    // the last one listed is kept.
    const bool arrived = waitFor(
        [&] {
            for (const QFileInfo& f : QDir(folder).entryInfoList({title + "*.pdf"}, QDir::Files))
                if (pageCount(f.filePath()) > 0) written = f.filePath();
            return !written.isEmpty();
        },
        90);
    // On a timeout the message names the folder searched and ends with the last 3000 characters of
    // cupsd's error log.
    ASSERT_TRUE(arrived) << "nothing in " << folder.toStdString() << "\n"
                         << cups.errorLog().right(3000).toStdString();
    EXPECT_EQ(pageCount(written), 2);
    // Reached only when the checks above let the test go on, so on a failure the PDF stays in
    // place to be examined.
    QFile::remove(written);
}

}  // namespace

}  // namespace printer_queue_test
