#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xb_messages.h"

class GSO_DiskFile;
class XbDataFolder;

// The rollback journal of a table's ordinary writes. It is the file of the swap record (the
// same name beside the table), holding another kind of record: for every file a change
// writes, the bytes the change overwrites and the length to cut the file back to. The record
// is written whole before the first byte of those files changes and emptied (its head zeroed)
// once all of them are written. A shared writer holds the whole journal locked while its record is
// there, so a record that nobody holds is what a dead writer left: it is rolled back before the
// table is read or written again.
class XbJournal {
  public:
    // Opens the journal beside the table (made when missing), as shared as the table, in the
    // table's open `folder` (none: the folder its path names).
    XbJournal(const std::string& tablePath, bool shared,
              std::shared_ptr<XbDataFolder> folder = nullptr);
    // Closes it; removes it when it is empty and nobody else has it open.
    ~XbJournal();
    XbJournal(const XbJournal&) = delete;
    XbJournal& operator=(const XbJournal&) = delete;

    // Whether a record lies in the journal (one read).
    bool Left();
    // Rolls back a record that a dead writer left (a live one is waited for); true when one
    // was rolled back.
    bool Settle();
    // Takes the journal and writes `record` as its whole content. A record found there is
    // rolled back first and the write is refused: what the caller read may have been a part
    // of that change.
    void Begin(const std::string& record);
    // Empties the journal and lets it go: the change is in the files. On failure the journal
    // stays taken, for Discard or Abandon.
    void End();
    // Empties the journal as far as it can and lets it go: the files were put back.
    void Discard() noexcept;
    // Lets the journal go with its record: the next writer or opener takes the change back.
    void Abandon() noexcept;
    const std::string& Folder() const { return folder_; }
    const std::shared_ptr<XbDataFolder>& OpenFolder() const { return open_; }

  private:
    // Opens the journal (made when missing) and keeps it as file_.
    void open(bool shared);
    // Whether the journal's name still is the file open (not set aside since).
    bool named() const;
    void take();
    void empty();
    bool rollBackHeld();

    std::string tablePath_;
    std::string folder_;
    std::shared_ptr<XbDataFolder> open_;
    std::unique_ptr<GSO_DiskFile> file_;
};

// What a record keeps of a file to know it again: its file number in the folder (the same on
// every workstation that mounts the folder with the server's numbers).
uint64_t xbFileIdentity(int handle);

// The name of the journal (and swap record) of a table.
std::string xbJournalName(const std::string& tablePath);
// Whether `name` is a bare name that a file of the table named `tableName` may have: the table
// itself (exactly), its memo file (named after it, the letter case aside, as it was found), or
// an index file beside it (.cdx, .mdx, .ndx, .ntx: a table may use one of any name).
bool xbOwnFileName(const std::string& name, const std::string& tableName);
// Whether `name` is the table itself or a file named after it (its memo, its production index).
bool xbNamedAfterTable(const std::string& name, const std::string& tableName);

// Builds a rollback record: files, each followed by the old bytes of its pieces.
class XbJournalWriter {
  public:
    XbJournalWriter(std::string& out, const std::string& folder);
    // A file of the change (`identity` from xbFileIdentity); `oldSize` is the length to cut it
    // back to (-1: it keeps its length), `newEnd` how far the change writes (a longer file was
    // grown by someone after).
    void File(const std::string& path, uint64_t identity);
    // Room for `count` old bytes at `offset` of the last file; Shrink keeps fewer. `newBytes`
    // (what the change writes there, as many as the piece keeps) is summed page by page when the
    // piece is closed, so that a settle can tell the files it was written for from others.
    char* Piece(uint32_t offset, uint32_t count, const char* newBytes);
    void Shrink(uint32_t count);
    void EndFile(int64_t oldSize, uint64_t newEnd);
    // Seals the record (its length and check sum); false when no file was added.
    bool Finish();

  private:
    void closePiece();

    std::string& out_;
    std::string folder_;
    size_t fileAt_ = 0, pieceAt_ = 0;
    uint32_t files_ = 0, pieces_ = 0;
    const char* newBytes_ = nullptr;  // of the open piece
};

// Whether `text` begins as a rollback record does (whole or torn).
bool xbIsRollbackRecord(const std::string& text);
// Whether `text` (the start of the file) is a rollback journal: a record, or none (emptied).
bool xbIsJournal(const std::string& text);
// Whether a journal or swap record that no live process holds lies beside the table: what a
// process that died in the middle of a write or a swap left (the next open takes it back), a
// journal record it died writing, before any file changed (the next open drops it), or a file
// under the journal's name that is no journal at all.
enum XbLeftBehind { kNothingLeft = 0, kChangeLeft, kTornRecordLeft, kNotAJournal };
XbLeftBehind xbJournalLeftBehind(const std::string& tablePath);

// Whether `text` is a whole rollback record (its length and check sum agree).
bool xbWholeRollbackRecord(const std::string& text);
// Puts back what a whole record of this process holds (a torn one changed no file: nothing to
// do) through the open handles of its files, in the record's order. False when a file could
// not be restored.
bool xbRollBackRecord(const std::string& text, const std::vector<int>& handles);
// The record in the journal open as `file` (a table's at `tablePath`, in the folder the journal
// is open in), read no further than the length its head gives, and only when that length is one
// the table's files could need;
// `tooLarge` tells a larger one, of which only the head is given.
std::string xbReadJournalRecord(GSO_DiskFile& file, const std::string& tablePath, bool& tooLarge);

enum class XbSettled { Nothing, RolledBack, SetAside };
// Settles what the journal open as `file` (a table's at `tablePath`, in the folder it is open
// in) holds. A record is put back only when it names nothing but the table's own files, by bare
// names of the exact case, in that folder, every one of them there as a regular file, and every
// file still is the one it was written for (its file number, its length, and each page it covers
// holding the old bytes or the new); else no file changes, the journal is set aside
// (xbSetAsideFile) and the notice names the table. A record too large is set aside unread.
// Raises "Access denied" when a file could not be put back.
XbSettled xbSettleJournal(GSO_DiskFile& file, const std::string& tablePath);

// Sets aside the journal or record open as `file` beside the table at `tablePath`: renamed to
// "<journal>.bad" (or "<journal>.2.bad", ...), never copied, and only while its name still is
// that file; gives the notice `msg` naming the table (and `named`, for XbMsg::JournalRefused).
// False when it could not be renamed (the notice says why): it is still under its name.
bool xbSetAsideFile(GSO_DiskFile& file, const std::string& tablePath, XbMsg msg,
                    const std::string& named);

// On a disk that can only be read, where the journal of the table at `tablePath` (in `folder`)
// holds a change that a crash left: when the record fits the table's files, they are read as
// they were before it from then on (xbReadAsBefore), and the notice says that the disk can only
// be read and that the change is taken back on a writable disk. Nothing is written.
void xbReadTableAsBefore(const std::string& tablePath, const std::shared_ptr<XbDataFolder>& folder);

// Where the engine reports a journal record it did not put back: standard error, unless the
// program sets a handler of its own (empty: standard error again).
void xbSetJournalNotice(std::function<void(const std::string&)> notice);
void xbJournalNotice(const std::string& text);
