#include "data/mail_log.h"

#include <cstdio>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/core/exception.h"
#include "platform/dataset/field_classes.h"
#include "platform/paths/windows_path.h"

namespace {

// A picture is no text: its bytes must not pass through the code-page translation.
TBlobField& imageField(TXbDataSet& ds) {
    auto& image = dynamic_cast<TBlobField&>(ds.FieldByName("IMAGE"));
    image.SetTransliterate(false);
    return image;
}

}  // namespace

std::string TMailLog::ScratchFile() { return paths::mapWindowsPath("C:\\Temp\\Temp.tif"); }

void TMailLog::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbMailLog;
    ds.SetRecNo(recNo);
    RecNo = recNo;
    loaded_.take(ds, "CERTNO");
    CertNo = rec::text(ds, "CERTNO");
    Page = rec::text(ds, "PAGE");
    MailDate = rec::date(ds, "MAILDATE");
    std::remove(ScratchFile().c_str());
    imageField(ds).SaveToFile(ScratchFile());
}

bool TMailLog::store(bool append) {
    TXbDataSet& ds = dataModule().tbMailLog;
    const auto write = [&] {
        rec::putText(ds, "CERTNO", CertNo);
        rec::putText(ds, "PAGE", Page);
        rec::putDate(ds, "MAILDATE", MailDate);
        imageField(ds).LoadFromFile(ScratchFile());
    };
    if (append) {
        rec::editAndPost(ds, true, write);
    } else {
        const std::string what = "mail-log page " + CertNo + " " + Page;
        // Only the row the values came from takes them: one never loaded is not written whole.
        if (!loaded_.taken()) throw Exception(rec::rowGoneText(what));
        rec::saveChanges(ds, loaded_, what, write);
    }
    // Removed only once the page is stored, so a failed post keeps the scanned image.
    std::remove(ScratchFile().c_str());
    return true;
}

bool TMailLog::Locate(const std::string& certNo, const std::string& page) {
    return dataModule().tbMailLog.Locate("CertNo;Page", {Variant(certNo), Variant(page)}, 0);
}

std::string TMailLog::StoredImage() { return imageField(dataModule().tbMailLog).AsString(); }

bool TMailLog::Save() { return store(false); }

bool TMailLog::Replace() {
    loaded_.take(dataModule().tbMailLog, "CERTNO");
    return store(false);
}

bool TMailLog::InsertNew() { return store(true); }
