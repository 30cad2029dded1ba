#include "platform/print/pdf_backend.h"

#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QStandardPaths>

namespace {

QPageLayout letter(TOrientation orientation) {
    return QPageLayout(
        QPageSize(QPageSize::Letter),
        orientation == TOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
}

// A job title as a file name: no folder parts, no control characters.
QString fileNameOf(const QString& title) {
    QString name;
    for (QChar c : title.trimmed())
        name += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'#')
                    ? c
                    : QChar(u'_');
    return name.isEmpty() ? QStringLiteral("Print") : name;
}

}  // namespace

PdfBackend::PdfBackend(std::string target, int resolution)
    : target_(std::move(target)), resolution_(resolution) {
    // The writer compresses each page with a zlib state of its own: without this the heap's top
    // is given back after every page and grown again for the next, which doubles the time of
    // reports of a thousand pages.
    static const bool keptTop = [] {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
        return true;
    }();
    (void)keptTop;
}

PdfBackend::~PdfBackend() {
    try {
        closeJob();
    } catch (...) {
    }
}

std::string PdfBackend::defaultFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Claimdesk")
        .toStdString();
}

std::string PdfBackend::fileFor(const QString& title) const {
    const QString target = QString::fromStdString(target_);
    if (target.endsWith(".pdf", Qt::CaseInsensitive)) return target_;
    const QString base = target + "/" + fileNameOf(title);
    QString file = base + ".pdf";
    for (int n = 2; QFileInfo::exists(file); ++n) file = base + QString(" (%1).pdf").arg(n);
    return file.toStdString();
}

bool PdfBackend::singleFile() const {
    return QString::fromStdString(target_).endsWith(".pdf", Qt::CaseInsensitive);
}

void PdfBackend::begin(const PrintJob& job) {
    if (held_ && joinJobs_ && writer_) {
        held_ = false;
        nextPage(job.orientation);
        return;
    }
    closeFile();
    const QString target = QString::fromStdString(target_);
    if (!target.endsWith(".pdf", Qt::CaseInsensitive)) QDir().mkpath(target);
    file_ = fileFor(job.title);
    const QString file = QString::fromStdString(file_);
    {
        QFile probe(file);  // QPdfWriter gives no reason of its own when it cannot write
        if (!probe.open(QIODevice::WriteOnly))
            throw EPrintError("Cannot create file " + file_ + ". " +
                              probe.errorString().toStdString());
    }
    writer_ = std::make_unique<QPdfWriter>(file);
    writer_->setResolution(static_cast<int>(resolution()));
    writer_->setTitle(job.title);
    writer_->setCreator(QStringLiteral("Telvora Claimdesk"));
    writer_->setPageLayout(letter(job.orientation));
    openJob(writer_.get(), job.orientation);
}

void PdfBackend::newPage(TOrientation orientation) { nextPage(orientation); }

void PdfBackend::end() {
    if (joinJobs_ && singleFile() && writer_) {
        held_ = true;
        return;
    }
    closeFile();
}

void PdfBackend::joinJobs(bool on) {
    joinJobs_ = on;
    if (!on && held_) closeFile();
}

void PdfBackend::closeFile() {
    held_ = false;
    struct Release {
        std::unique_ptr<QPdfWriter>& writer;
        ~Release() { writer.reset(); }
    } release{writer_};
    closeJob();
}
