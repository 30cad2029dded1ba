/*
 * Runs a program to completion, waiting up to 60 seconds, and records a non-fatal test failure on
 * timeout or a non-zero exit; standard error is read first so that failure can quote it.
 */
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QProcess>

QString runPdfTool(const QString& program, const QStringList& args, QString* errors) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    const QString complaints = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << complaints.toStdString();
    if (errors) *errors = complaints;
    return QString::fromUtf8(p.readAllStandardOutput());
}
