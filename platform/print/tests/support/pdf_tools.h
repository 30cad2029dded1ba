#pragma once

#include <QString>
#include <QStringList>

// Runs one of the PDF tools (pdfinfo, pdftotext, ...) and gives its output, and what it
// complained of in `errors` when asked; the test fails when the tool does.
QString runPdfTool(const QString& program, const QStringList& args, QString* errors = nullptr);
