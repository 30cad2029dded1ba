#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// A printed PDF read back with poppler's tools (pdfinfo, pdftotext, pdffonts).

// The standard output of a tool that must end well.
QString runTool(const QString& program, const QStringList& args);

// "612 x 792" for each page.
std::vector<std::string> pageSizes(const std::string& pdf);

struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};
// Every word of the file, page by page.
std::vector<Word> allWords(const std::string& pdf);

// Every place `text` stands as a word, with its page (1 on).
std::vector<Word> wordsOf(const std::string& pdf, const QString& text);

// The names of the fonts the file embeds ("LiberationSans-Bold", without a subset prefix).
std::vector<std::string> fontsOf(const std::string& pdf);
