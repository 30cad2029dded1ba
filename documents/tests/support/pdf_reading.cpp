/*
 * Runs poppler's command-line tools on a PDF and parses their text output: pdfinfo for page sizes,
 * pdftotext -bbox for words with their boxes, and pdffonts for embedded font names. Every tool
 * goes through runTool. When a tool does not finish or exits with an error, runTool records a test
 * failure rather than stopping, and still returns whatever output it got.
 */
#include "support/pdf_reading.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits up to 60 seconds. A failed EXPECT does not end the test, so callers go on parsing
    // partial or empty output.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<std::string> pageSizes(const std::string& pdf) {
    // The page range makes pdfinfo print one size line per page; pages after 99 are not listed.
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "99", QString::fromStdString(pdf)});
    std::vector<std::string> sizes;
    // Each "Page N size: W x H pts" line becomes "W x H", in page order.
    static const QRegularExpression re(R"(Page\s+\d+ size:\s+(\d+) x (\d+) pts)");
    for (auto m = re.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        sizes.push_back((match.captured(1) + " x " + match.captured(2)).toStdString());
    }
    return sizes;
}

std::vector<Word> allWords(const std::string& pdf) {
    const QString xml = runTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    // One pattern matches both a page's opening tag and a word, so matches arrive in document
    // order and a counter can number the pages.
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    int page = 0;
    for (auto m = re.globalMatch(xml); m.hasNext();) {
        const auto match = m.next();
        // captured(0) is the whole match, so only the page alternative equals this text.
        if (match.captured(0) == "<page ") {
            ++page;
            continue;
        }
        // Page numbers start at 1 because the counter rises at each page tag before that page's
        // words.
        words.push_back({page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble(),
                         match.captured(5).toStdString()});
    }
    return words;
}

std::vector<Word> wordsOf(const std::string& pdf, const QString& text) {
    std::vector<Word> words;
    // The whole word must match exactly, so a text containing a space, which pdftotext splits into
    // several words, is never found.
    for (const Word& w : allWords(pdf))
        if (w.text == text.toStdString()) words.push_back(w);
    return words;
}

std::vector<std::string> fontsOf(const std::string& pdf) {
    const QString table = runTool("pdffonts", {QString::fromStdString(pdf)});
    std::vector<std::string> fonts;
    // Rows after the two heading lines; the name is the first column, "ABCDEF+" a subset tag.
    const QStringList rows = table.split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < rows.size(); ++i) {
        // The first whitespace-separated column holds the font name.
        QString name = rows[i].section(' ', 0, 0, QString::SectionSkipEmpty);
        // Without a '+', indexOf gives -1 and mid(0) keeps the whole name; "ABCDEF+Name" gives
        // "Name".
        name = name.mid(name.indexOf('+') + 1);
        fonts.push_back(name.toStdString());
    }
    return fonts;
}
