#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "app/main/frm_main.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/test_pages.h"

class RecordingBackend;
class TReportPrinter;
class TMyDataModule;

// A main window over a fresh data folder, with its current records made, its report printer
// recording, and the user's answers scripted; no login.
class MailLogFixture {
  public:
    MailLogFixture();
    ~MailLogFixture();

    // Appends an order to JOB.DBF.
    void addOrder(int orderNo, const std::string& dmv2, const std::string& dmv3);
    // DMV3 of an order as stored.
    std::string storedDmv3(int orderNo);
    // Stores `picture` as a page of MAILLOGS.DBF directly.
    void addPage(const std::string& certNo, const std::string& page, TDateTime mailed,
                 const QImage& picture);
    int pageCount();
    // The stored TIFF bytes of a MAILLOGS.DBF record.
    std::string storedImage(int recNo);
    bool scratchExists() const;

    DataFolderFixture ws;
    std::unique_ptr<TMyDataModule> dm;
    ui::ScriptedUserDialogs dialogs;
    std::unique_ptr<TReportPrinter> printer;
    std::unique_ptr<TfrmMain> frm;
    RecordingBackend* recorder = nullptr;
};
