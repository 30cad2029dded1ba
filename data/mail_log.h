#pragma once

#include <string>

#include "data/row_changes.h"
#include "platform/core/date_format.h"

// One scanned certified-mail log page, a row of MAILLOGS.DBF (dataset tbMailLog). The page
// image lives in the scratch file ScratchFile() between a load and a save.
class TMailLog {
  public:
    int RecNo = 0;
    std::string CertNo, Page;
    TDateTime MailDate = 0;

    // "C:\Temp\Temp.tif", inside the user's private temporary folder.
    static std::string ScratchFile();

    // Loads record `recNo` and writes its image into the scratch file (replacing it).
    void LoadByRecNo(int recNo);
    // Writes the row it was loaded from, with the scratch file's bytes as its image, then
    // removes the scratch file; only what was changed since the load is written, and a row
    // deleted or holding another batch since is refused (rowGoneText). A missing scratch file
    // fails with the field's error and writes nothing. True when the row was written.
    bool Save();
    // A new scan of the page under the dataset's cursor: written over it the same way.
    bool Replace();
    // The same with an appended row.
    bool InsertNew();

    // Moves tbMailLog to the page of batch `certNo` numbered `page`; false, with the cursor
    // left where it was, when there is none.
    static bool Locate(const std::string& certNo, const std::string& page);
    // The picture bytes (a TIFF file) of the row under tbMailLog's cursor, as stored.
    static std::string StoredImage();

  private:
    bool store(bool append);
    // The row as last loaded, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
