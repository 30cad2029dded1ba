#include "platform/print/pdf_backend.h"

#include <malloc.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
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

// `file` with " (2)", " (3)", ... before its extension: the first such name that is free.
QString numbered(const QString& file) {
    const QFileInfo info(file);
    const QString base = info.path() + "/" + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString name = file;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QString(" (%1)").arg(n) + suffix;
    return name;
}

EPrintError cannotCreate(const std::string& file, const QString& reason) {
    return EPrintError("Cannot create file " + file + ". " + reason.toStdString());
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
    // An unfinished job never reaches its file.
    if (auto* save = dynamic_cast<QSaveFile*>(output_.get())) save->cancelWriting();
}

std::string PdfBackend::defaultFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Claimdesk")
        .toStdString();
}

std::string PdfBackend::fileFor(const QString& title) const {
    return numbered(QString::fromStdString(target_) + "/" + fileNameOf(title) + ".pdf")
        .toStdString();
}

bool PdfBackend::singleFile() const {
    return QString::fromStdString(target_).endsWith(".pdf", Qt::CaseInsensitive);
}

std::string PdfBackend::sessionFile() {
    if (!session_) {
        // A file of an earlier session is kept whole: added to, or left beside the new one.
        auto session = std::make_unique<PdfJoinedFile>(target_);
        if (QFileInfo::exists(QString::fromStdString(target_)) && !session->extendable())
            session = std::make_unique<PdfJoinedFile>(
                numbered(QString::fromStdString(target_)).toStdString());
        session_ = std::move(session);
    }
    return session_->file();
}

void PdfBackend::begin(const PrintJob& job) {
    closeJob();
    writer_.reset();
    output_.reset();
    if (singleFile()) {
        file_ = sessionFile();
        // The folder must take the file; the job itself is kept until it ends.
        QSaveFile probe(QString::fromStdString(file_));
        if (!probe.open(QIODevice::WriteOnly)) throw cannotCreate(file_, probe.errorString());
        probe.cancelWriting();
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        output_ = std::move(buffer);
    } else {
        QDir().mkpath(QString::fromStdString(target_));
        file_ = fileFor(job.title);
        auto save = std::make_unique<QSaveFile>(QString::fromStdString(file_));
        if (!save->open(QIODevice::WriteOnly)) throw cannotCreate(file_, save->errorString());
        output_ = std::move(save);
    }
    writer_ = std::make_unique<QPdfWriter>(output_.get());
    writer_->setResolution(static_cast<int>(resolution()));
    writer_->setTitle(job.title);
    writer_->setCreator(QStringLiteral("Telvora Claimdesk"));
    writer_->setPageLayout(letter(job.orientation));
    openJob(writer_.get(), job.orientation);
}

void PdfBackend::newPage(TOrientation orientation) { nextPage(orientation); }

void PdfBackend::end() {
    if (!writer_) return;
    struct Release {
        PdfBackend& b;
        ~Release() {
            if (auto* save = dynamic_cast<QSaveFile*>(b.output_.get())) save->cancelWriting();
            b.writer_.reset();
            b.output_.reset();
        }
    } release{*this};
    closeJob();
    writer_.reset();  // the writer has put the file's last bytes out by now
    if (auto* buffer = dynamic_cast<QBuffer*>(output_.get())) {
        session_->append(buffer->data());
    } else if (auto* save = dynamic_cast<QSaveFile*>(output_.get())) {
        if (!save->commit())
            throw EPrintError("Cannot write file " + file_ + ". " +
                              save->errorString().toStdString());
    }
}
