#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GSO_DiskFile;
class XbDataFolder;

// Replaces a table's set of files (table, memo, index files) by new ones written beside them,
// so that whoever opens the table next finds either every old file or every new one. The names
// of the new files are recorded before the first of them is made; the record is marked complete
// once all of them have reached the disk, and only then are they renamed over the old ones. A
// process that dies on the way leaves the record: the next open of the table rolls back an
// incomplete set (the new files are removed) or finishes a complete one (the renames are done).
// The record lies beside the table and is held locked by the process that works on it.
class XbFileSwap {
  public:
    // In the table's open `folder` (none: the folder its path names).
    explicit XbFileSwap(const std::string& tablePath,
                        std::shared_ptr<XbDataFolder> folder = nullptr);
    // A swap that did not reach its renames is rolled back; a later one is left for the next open.
    ~XbFileSwap();
    XbFileSwap(const XbFileSwap&) = delete;
    XbFileSwap& operator=(const XbFileSwap&) = delete;

    // A new name beside `original` (with `extension`) for its replacement, recorded by Begin.
    std::string Stage(const std::string& original, const std::string& extension);
    // Records a replacement whose name follows from another staged file (a memo file).
    void StageAs(const std::string& staged, const std::string& original);
    // Writes the record of every staged name, before any of those files is made. A swap of the
    // table at work elsewhere is waited for (then "%s is in use by another program"): one swap
    // holds the record at a time.
    void Begin();
    // Every staged file is complete and synced: the record says so.
    void Commit();
    // Renames every staged file over its original, in the order staged. Without `replace` no
    // file is replaced: a name taken meanwhile raises XbMsg::RenameError naming it, with the
    // system error EEXIST, and the staged files left are removed.
    void Apply(bool replace = true);
    // Removes the record: the swap is over (the new files are open again by then).
    void Finish();

  private:
    void rollBack() noexcept;
    // The name the record keeps for a file of the swap: bare in the table's folder (or, for a
    // restore, in a folder right inside it); anything else is refused.
    std::string nameInFolder(const std::string& path) const;

    std::string tablePath_;
    std::shared_ptr<XbDataFolder> folder_;
    std::string record_;                                      // bare
    std::vector<std::pair<std::string, std::string>> pairs_;  // staged, original, as recorded
    std::vector<uint32_t> stagedIdAt_;  // where the record keeps each staged file's number
    std::unique_ptr<GSO_DiskFile> file_;
    bool committed_ = false;
};

// Whether `text` (a file's start) is a swap record.
bool xbIsSwapRecord(const std::string& text);
// Called when a table is opened: true when a swap record lies beside it.
bool xbSwapPending(const std::string& tablePath, std::shared_ptr<XbDataFolder> folder = nullptr);
// Finishes or rolls back what a dead process left; waits (every 50 ms, up to 100 times) while a
// live one works, then "%s is in use by another program". A record that names anything but the
// swap's own files (bare names, exact case: the table's own files and their fresh staged names,
// or for a restore the folder's files staged under fresh names or in a folder right inside it)
// changes nothing: it is added to "<journal>.bad", reported once and removed; so is a file that
// is no record at all. `folder` is the table's open folder (none: the folder its path names).
void xbSettleSwap(const std::string& tablePath, std::shared_ptr<XbDataFolder> folder = nullptr);
// Whether `name` (bare) is of the kinds the engine makes its own files under: a staged name
// (xbFreshFileName), a journal or swap record, a record set aside, a build's file. Such a file
// is written only while it has no other name.
bool xbEngineMadeName(const std::string& name);
// A name in `folder` that no file has yet, with `extension`.
std::string xbFreshFileName(const std::string& folder, const std::string& extension);
