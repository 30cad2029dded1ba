#include "platform/print/pdf_backend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <set>

#include "platform/print/print_font.h"
#include "platform/print/report_printer.h"
#include "platform/ui/scripted/test_application.h"
#include "support/pdf_tools.h"

namespace pdf_backend_test {

namespace {

constexpr double kTolerance = 0.02;  // inches

QString run(const QString& program, const QStringList& args) { return runPdfTool(program, args); }

struct Box {
    double xMin, yMin, xMax, yMax;  // inches
};

// Every word of page `page` (1-based) with its box, as pdftotext -bbox finds it.
// A fresh folder for one test.
class ScratchDir {
  public:
    std::string file(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

  private:
    QTemporaryDir dir_;
};

std::map<QString, Box> wordsOf(const std::string& pdf, int page) {
    QString html = run("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                     QString::number(page), QString::fromStdString(pdf), "-"});
    std::map<QString, Box> words;
    QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        words[m.captured(5)] = {m.captured(1).toDouble() / 72, m.captured(2).toDouble() / 72,
                                m.captured(3).toDouble() / 72, m.captured(4).toDouble() / 72};
    }
    return words;
}

// How far the font's descent reaches below the baseline, in inches (the boxes include it).
double descent(const PrintFont& font) {
    QImage reference(1, 1, QImage::Format_RGB32);
    reference.setDotsPerMeterX(47244);  // 1200 dpi
    reference.setDotsPerMeterY(47244);
    return QFontMetricsF(toQFont(font), &reference).descent() / 1200;
}

TEST(PdfBackend, TextsLandAtTheirInchesAlsoTurnedAndOnLandscapePages) {
    ui::testApplication();
    ScratchDir dir;
    const std::string pdf = dir.file("job.pdf");
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    printer.SetTitle("Notice 1001");
    printer.BeginDoc();

    PrintFont arial{"Arial", 12};
    PrintFont narrow{"Arial Narrow", 10, true};
    printer.SetFont(arial);
    printer.PrintXY(1.0, 2.0, "ALPHA");
    printer.SetFont(narrow);
    printer.PrintXY(4.25, 5.5, "BRAVO");
    printer.SetFont(arial);
    printer.SetFontRotation(90);
    printer.PrintXY(2.0, 7.5, "CHARLIE");  // runs up the page from (2.0, 7.5)
    printer.SetFontRotation(0);
    printer.SetOrientation(TOrientation::Landscape);
    printer.NewPage();
    printer.PrintXY(10.0, 8.0, "DELTA");  // beyond the portrait page's width
    printer.EndDoc();

    auto page1 = wordsOf(pdf, 1);
    ASSERT_EQ(page1.size(), 3u);
    const Box alpha = page1["ALPHA"], bravo = page1["BRAVO"], charlie = page1["CHARLIE"];
    EXPECT_NEAR(alpha.xMin, 1.0, kTolerance);
    EXPECT_NEAR(alpha.yMax - descent(arial), 2.0, kTolerance);
    EXPECT_NEAR(alpha.xMax - alpha.xMin, textWidthInches(arial, "ALPHA"), kTolerance);
    EXPECT_NEAR(bravo.xMin, 4.25, kTolerance);
    EXPECT_NEAR(bravo.yMax - descent(narrow), 5.5, kTolerance);
    EXPECT_NEAR(charlie.yMax, 7.5, kTolerance);
    EXPECT_NEAR(charlie.xMax - descent(arial), 2.0, kTolerance);
    EXPECT_NEAR(charlie.yMax - charlie.yMin, textWidthInches(arial, "CHARLIE"), kTolerance);

    auto page2 = wordsOf(pdf, 2);
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_NEAR(page2["DELTA"].xMin, 10.0, kTolerance);
    EXPECT_NEAR(page2["DELTA"].yMax - descent(arial), 8.0, kTolerance);

    const QString info = run("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Title:\s+Notice 1001)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+612 x 792 pts \(letter\))")))
        << info.toStdString();
    const QString fonts = run("pdffonts", {QString::fromStdString(pdf)});
    EXPECT_TRUE(fonts.contains("LiberationSans-Regular") || fonts.contains("LiberationSans"))
        << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSansNarrow-Bold")) << fonts.toStdString();
}

TEST(PdfBackend, FullPageBitmapAtThreeHundredPixelsPerInch) {
    ui::testApplication();
    ScratchDir dir;
    const std::string pdf = dir.file("form.pdf");
    // A form image: white, with black squares in its four corners.
    QImage form(2550, 3300, QImage::Format_Mono);
    form.fill(1);
    form.setColor(0, qRgb(0, 0, 0));
    form.setColor(1, qRgb(255, 255, 255));
    for (int x : {0, 2550 - 60})
        for (int y : {0, 3300 - 60})
            for (int i = 0; i < 60; ++i)
                for (int j = 0; j < 60; ++j) form.setPixel(x + i, y + j, 0);

    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    printer.BeginDoc();
    printer.PrintBitmap300(0, 0, form);
    printer.EndDoc();

    const QStringList rows =
        run("pdfimages", {"-list", QString::fromStdString(pdf)}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString();  // two header lines, one image
    const QStringList cols = rows[2].split(' ', Qt::SkipEmptyParts);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    EXPECT_EQ(cols[3], "2550");
    EXPECT_EQ(cols[4], "3300");
    EXPECT_EQ(cols[12], "300");
    EXPECT_EQ(cols[13], "300");

    // Rendered at 20 dpi the corners of the page are the image's black corners.
    run("pdftoppm", {"-r", "20", "-gray", QString::fromStdString(pdf),
                     QString::fromStdString(dir.file("page"))});
    QImage page(QString::fromStdString(dir.file("page-1.pgm")));
    ASSERT_EQ(page.size(), QSize(170, 220));
    for (QPoint p : {QPoint(0, 0), QPoint(169, 0), QPoint(0, 219), QPoint(169, 219)})
        EXPECT_LT(qGray(page.pixel(p)), 64) << p.x() << "," << p.y();
    EXPECT_GT(qGray(page.pixel(85, 110)), 192);
}

// A one-bit picture reaches the file one bit to the pixel and losslessly, whichever of its two
// colours is black and however its bits are ordered; drawn again it is the same image.
TEST(PdfBackend, OneBitPicturesStayOneBitAndLossless) {
    ui::testApplication();
    ScratchDir dir;
    const std::string pdf = dir.file("mono.pdf");
    const auto picture = [](QImage::Format format, bool whiteFirst) {
        QImage image(300, 200, format);
        image.setColor(whiteFirst ? 1 : 0, qRgb(0, 0, 0));
        image.setColor(whiteFirst ? 0 : 1, qRgb(255, 255, 255));
        image.fill(whiteFirst ? 0 : 1);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y) image.setPixel(x, y, whiteFirst ? 1 : 0);
        return image;
    };
    const QImage pictures[] = {
        picture(QImage::Format_Mono, false), picture(QImage::Format_Mono, true),
        picture(QImage::Format_MonoLSB, false), picture(QImage::Format_MonoLSB, true)};
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    printer.BeginDoc();
    for (const QImage& image : pictures) {
        printer.PrintBitmap300(0, 0, image);
        printer.PrintBitmap300(2, 2, image);
        printer.NewPage();
    }
    printer.EndDoc();

    const QStringList rows =
        run("pdfimages", {"-list", QString::fromStdString(pdf)}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2 + 8) << rows.join('\n').toStdString();
    for (int r = 2; r < rows.size(); ++r) {
        // page num type width height color comp bpc enc interp object ID
        const QStringList cols = rows[r].split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(cols[5], "gray") << rows[r].toStdString();
        EXPECT_EQ(cols[7], "1") << rows[r].toStdString();
        EXPECT_EQ(cols[8], "image") << rows[r].toStdString();  // Flate, no JPEG
        if (r % 2 == 1) {
            EXPECT_EQ(cols[10], rows[r - 1].split(' ', Qt::SkipEmptyParts)[10]);
        }
    }
    // Every page shows a black square on white.
    run("pdftoppm", {"-r", "30", "-gray", QString::fromStdString(pdf),
                     QString::fromStdString(dir.file("page"))});
    for (int page = 1; page <= 4; ++page) {
        QImage shown(QString::fromStdString(dir.file("page-" + std::to_string(page) + ".pgm")));
        ASSERT_FALSE(shown.isNull()) << page;
        EXPECT_LT(qGray(shown.pixel(5, 5)), 128) << page;
        EXPECT_GT(qGray(shown.pixel(25, 5)), 192) << page;
    }
}

TEST(PdfBackend, FolderTargetGetsOneFilePerJobNamedAfterItsTitle) {
    ui::testApplication();
    ScratchDir dir;
    const std::string folder = dir.file("prints/new");
    TReportPrinter printer(std::make_unique<PdfBackend>(folder));
    auto& backend = static_cast<PdfBackend&>(printer.Backend());
    printer.SetTitle("Lien ../1001");
    for (const char* expected : {"/Lien ___1001.pdf", "/Lien ___1001 (2).pdf"}) {
        printer.BeginDoc();
        printer.PrintXY(1, 1, "X");
        printer.EndDoc();
        EXPECT_EQ(backend.lastFile(), folder + expected);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + expected)));
    }
}

TEST(PdfBackend, UnwritableTargetsAreReportedAndNothingIsDrawn) {
    ui::testApplication();
    // /proc/self takes no new file or folder, not even from root.
    for (const std::string target : {"/proc/self/out.pdf", "/proc/self/prints"}) {
        TReportPrinter printer(std::make_unique<PdfBackend>(target));
        printer.SetTitle("Invoices");
        try {
            printer.BeginDoc();
            ADD_FAILURE() << target << " accepted";
        } catch (const EPrintError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Cannot create file /proc/self/", 0), 0u)
                << e.what();
        }
        EXPECT_FALSE(printer.Printing());
        printer.PrintXY(1, 1, "goes nowhere");
        printer.EndDoc();
    }
}

}  // namespace

// Every job of a session is added to the one file named for it, as a file that is complete
// after each job; a form image drawn on every page of every job is stored once. A later session
// adds to the file; a file it cannot add to is kept, and the session's jobs go beside it.
TEST(PdfBackend, EveryJobOfASessionIsAddedToItsFileAndARepeatedImageIsStoredOnce) {
    ui::testApplication();
    ScratchDir dir;
    const std::string pdf = dir.file("batch.pdf");
    QImage form(2550, 3300, QImage::Format_Mono);
    form.fill(1);
    for (int i = 0; i < 2550; i += 7) form.setPixel(i, (i * 13) % 3300, 0);

    const auto pagesOf = [&](const std::string& file) {
        const QString info = run("pdfinfo", {QString::fromStdString(file)});
        return QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
    };
    std::vector<std::string> written;
    const auto session = [&](const std::string& target, int first, int count) {
        TReportPrinter printer(std::make_unique<PdfBackend>(target));
        printer.SetFileWrittenHandler([&](const std::string& file) { written.push_back(file); });
        for (int job = first; job < first + count; ++job) {
            printer.SetTitle("Order " + std::to_string(job));
            printer.BeginDoc();
            printer.PrintBitmap300(0, 0, form);
            printer.NewPage();
            printer.PrintBitmap300(0, 0, form);
            printer.PrintXY(1, 1, "ORDER" + std::to_string(job));
            printer.EndDoc();
            // Complete after every job: the pages so far, and this job's words on its last.
            EXPECT_EQ(pagesOf(written.back()), 2 * (job + 1 - (written.back() == pdf ? 0 : first)));
        }
    };
    session(pdf, 0, 3);
    EXPECT_EQ(written, std::vector<std::string>(3, pdf));
    for (int job = 0; job < 3; ++job)
        EXPECT_EQ(wordsOf(pdf, 2 * job + 2).count(QString("ORDER%1").arg(job)), 1u) << job;

    // pdfimages: two header lines, then one line per drawing with the object it shows.
    const QStringList rows =
        run("pdfimages", {"-list", QString::fromStdString(pdf)}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2 + 6);
    std::set<QString> objects;
    for (int i = 2; i < rows.size(); ++i)
        objects.insert(rows[i].split(' ', Qt::SkipEmptyParts)[10]);
    EXPECT_EQ(objects.size(), 1u);

    // The next session goes on in the same file, after what it held.
    const auto bytesOf = [&] {
        QFile joined(QString::fromStdString(pdf));
        EXPECT_TRUE(joined.open(QIODevice::ReadOnly));
        return joined.readAll();
    };
    const QByteArray before = bytesOf();
    session(pdf, 3, 1);
    EXPECT_EQ(pagesOf(pdf), 8);
    EXPECT_TRUE(bytesOf().startsWith(before));
    EXPECT_EQ(wordsOf(pdf, 2).count("ORDER0"), 1u);
    EXPECT_EQ(wordsOf(pdf, 8).count("ORDER3"), 1u);

    // A file that is no PDF of this program is never replaced.
    const std::string notes = dir.file("notes.pdf");
    {
        QFile f(QString::fromStdString(notes));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.7 but written by hand\n");
    }
    written.clear();
    session(notes, 0, 2);
    EXPECT_EQ(written, std::vector<std::string>(2, dir.file("notes (2).pdf")));
    QFile f(QString::fromStdString(notes));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.7 but written by hand\n");
}

// A job that has not ended never reaches the file: the file keeps the jobs before it, and no
// half-written file is left beside it.
TEST(PdfBackend, AnUnfinishedJobLeavesTheFileAsItWas) {
    ui::testApplication();
    PrintFont font;
    PrintJob job;
    job.title = "Order";
    for (const char* name : {"run.pdf", "folder"}) {
        ScratchDir dir;
        const std::string target = dir.file(name);
        std::string first;
        QByteArray before;
        {
            PdfBackend pdf(target);
            pdf.begin(job);
            pdf.drawText(1, 1, 0, font, "FIRST");
            pdf.end();
            first = pdf.lastFile();
            QFile f(QString::fromStdString(first));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before = f.readAll();
            // What a kill leaves: the next job dropped before its end.
            pdf.begin(job);
            pdf.drawText(1, 1, 0, font, "SECOND");
            pdf.newPage(TOrientation::Portrait);
        }
        QFile f(QString::fromStdString(first));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << name;
        const QString folder = QFileInfo(QString::fromStdString(first)).path();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(QString::fromStdString(first)).fileName()})
            << name;
    }
}

}  // namespace pdf_backend_test
