#include "platform/print/pdf_join.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/print/print_backend.h"
#include "platform/ui/scripted/test_application.h"
#include "support/pdf_tools.h"

namespace pdf_join_test {

namespace {

// A job as the PDF writer makes it: `pages` pages, each with `word` and its page number.
QByteArray jobOf(const QString& word, int pages = 1) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setTitle(word);
        QPainter p(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) writer.newPage();
            p.setFont(QFont("Liberation Sans", 12));
            p.drawText(72, 72, QString("%1P%2").arg(word).arg(page));
        }
    }
    return buffer.data();
}

QString run(const QString& program, const QStringList& args) { return runPdfTool(program, args); }

int pagesOf(const std::string& pdf) {
    QString errors;
    const QString info = runPdfTool("pdfinfo", {QString::fromStdString(pdf)}, &errors);
    EXPECT_FALSE(errors.contains("Error")) << errors.toStdString();
    return QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
}

QString textOf(const std::string& pdf, int page) {
    const QString n = QString::number(page);
    return run("pdftotext", {"-f", n, "-l", n, QString::fromStdString(pdf), "-"}).trimmed();
}

QByteArray bytesOf(const std::string& file) {
    QFile f(QString::fromStdString(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeBytes(const std::string& file, const QByteArray& bytes) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PdfJoin : public ::testing::Test {
  protected:
    void SetUp() override { ui::testApplication(); }
    std::string file(const char* name) const { return dir_.filePath(name).toStdString(); }

  private:
    QTemporaryDir dir_;
};

// Every job is added at the end: the file before it stays as it was, the size grows by the
// job, and the pages keep their order through a page tree many levels deep.
TEST_F(PdfJoin, JobsAreAddedAtTheEndInLinearSizeAndKeepTheirOrder) {
    const std::string pdf = file("run.pdf");
    constexpr int kJobs = 1100;
    std::vector<qint64> sizes;
    QByteArray before;
    for (int job = 0; job < kJobs; ++job) {
        PdfJoinedFile joined(pdf);  // a new session now and then finds the file as it is
        joined.append(jobOf(QString("J%1X").arg(job), job % 3 + 1));
        sizes.push_back(QFileInfo(QString::fromStdString(pdf)).size());
        if (job % 150 == 0 || job == kJobs - 1) {
            const QByteArray now = bytesOf(pdf);
            ASSERT_TRUE(now.startsWith(before)) << job;
            before = now;
        }
    }
    int pages = 0;
    std::vector<int> firstPage;
    for (int job = 0; job < kJobs; ++job) {
        firstPage.push_back(pages + 1);
        pages += job % 3 + 1;
    }
    EXPECT_EQ(pagesOf(pdf), pages);
    for (int job : {0, 1, 31, 32, 33, 500, 1023, 1024, 1025, kJobs - 1})
        EXPECT_EQ(textOf(pdf, firstPage[job]), QString("J%1XP1").arg(job)) << job;
    EXPECT_EQ(textOf(pdf, pages), QString("J%1XP%2").arg(kJobs - 1).arg((kJobs - 1) % 3 + 1));
    // Jobs of one size: the last 500 cost what the first 500 did, give or take a tenth.
    const double first = sizes[500] - sizes[0];
    const double last = sizes[kJobs - 1] - sizes[kJobs - 501];
    EXPECT_LT(last, first * 1.1);
}

// What a kill in the middle of an addition leaves: part of it after the last trailer. The
// file still opens with its jobs, and the next addition cuts the part off before it adds.
TEST_F(PdfJoin, AnAdditionCutShortIsCutOffByTheNext) {
    const std::string pdf = file("run.pdf");
    PdfJoinedFile(pdf).append(jobOf("FIRST"));
    PdfJoinedFile(pdf).append(jobOf("SECOND", 2));
    const QByteArray whole = bytesOf(pdf);
    PdfJoinedFile(pdf).append(jobOf("THIRD"));
    const QByteArray addition = bytesOf(pdf).mid(whole.size());
    for (const qsizetype cut : {qsizetype(1), addition.size() / 2, addition.size() - 3}) {
        writeBytes(pdf, whole + addition.left(cut));
        EXPECT_GE(pagesOf(pdf), 3) << cut;
        EXPECT_EQ(textOf(pdf, 3), "SECONDP2") << cut;
        ASSERT_TRUE(PdfJoinedFile(pdf).extendable());
        PdfJoinedFile(pdf).append(jobOf("FOURTH"));
        EXPECT_TRUE(bytesOf(pdf).startsWith(whole)) << cut;
        EXPECT_EQ(pagesOf(pdf), 4) << cut;
        EXPECT_EQ(textOf(pdf, 4), "FOURTHP1") << cut;
    }
}

// Two programs adding to one file at once take turns: no job is lost.
TEST_F(PdfJoin, TwoProcessesAddingToOneFileKeepEveryJob) {
    const std::string pdf = file("shared.pdf");
    constexpr int kJobs = 25;
    std::vector<QByteArray> jobs[2];
    for (int who = 0; who < 2; ++who)
        for (int job = 0; job < kJobs; ++job)
            jobs[who].push_back(jobOf(QString("W%1J%2X").arg(who).arg(job)));
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = fork();
        ASSERT_GE(children[who], 0);
        if (children[who] == 0) {
            PdfJoinedFile joined(pdf);
            try {
                for (const QByteArray& job : jobs[who]) joined.append(job);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(pagesOf(pdf), 2 * kJobs);
    std::set<QString> seen;
    const QString all = run("pdftotext", {QString::fromStdString(pdf), "-"});
    for (const QString& word : all.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        seen.insert(word);
    for (int who = 0; who < 2; ++who)
        for (int job = 0; job < kJobs; ++job)
            EXPECT_TRUE(seen.count(QString("W%1J%2XP1").arg(who).arg(job))) << who << " " << job;
}

// A full disk or a file another program cannot read as its own: reported, the file as it was.
TEST_F(PdfJoin, AFileThatIsNoJoinedPdfIsNotTouched) {
    const std::string notes = file("notes.pdf");
    writeBytes(notes, "%PDF-1.7 written by hand\n%%EOF\n");
    EXPECT_FALSE(PdfJoinedFile(notes).extendable());
    EXPECT_THROW(PdfJoinedFile(notes).append(jobOf("A")), EPrintError);
    EXPECT_EQ(bytesOf(notes), "%PDF-1.7 written by hand\n%%EOF\n");
}

}  // namespace

}  // namespace pdf_join_test
