/*
 * Helpers the subcommands share for opening tables, checking folders, reading record numbers,
 * editing records and printing bytes. Each open goes through refusedWhenInUse, which runs an open
 * callback and, only when it fails with AccessDenied, probes the sentinel byte of each of the
 * table's files and reports the first file another process holds as InUseByOther. A record change
 * needs lockAndReadRecord first and the lock released afterwards; the callers release it through
 * XbOnExit. keepFolder records a folder before the work and refuseWhenMoved checks it afterwards.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_field.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_scope.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

std::unique_ptr<TableWithIndexes> openTable(const std::string& name, bool readOnly) {
    // A read-only open is shared and not writable, and it opens no index file here; every other
    // open goes through openTableForWrite.
    if (readOnly)
        return refusedWhenInUse(
            name, {}, false, [&] { return std::make_unique<TableWithIndexes>(name, true, false); });
    return openTableForWrite(name, {});
}

std::unique_ptr<TableWithIndexes> openTableForWrite(const std::string& name,
                                                    const std::vector<std::string>& indexFiles) {
    // The table and its production index are opened first; the callback opens only the --index
    // files, so an AccessDenied there is checked against them too.
    auto table = openIndexedTable(name, false, {});
    // A file another program holds alone (a rebuild) is told as in use, by its name.
    return refusedWhenInUse(name, indexFiles, false, [&] {
        for (const std::string& f : indexFiles) table->OpenIndex(f);
        return std::move(table);
    });
}

namespace {

// Another program has the file `name` of `folder` open: every open holds a lock on the sentinel
// byte, an exclusive one a write lock.
bool heldElsewhere(const XbDataFolder& folder, const std::string& name, bool exclusively) {
    const int fd = folder.Open(name, O_RDONLY);
    // A file that cannot be opened here counts as not held, so a missing .fpt or .mdx never causes
    // a refusal.
    if (fd == -1) return false;
    // With exclusively false the probe meets any open's lock on the byte; with it true only the
    // write lock of an exclusive open counts.
    const bool held = xbLockConflicts(fd, xb::kOpenSentinelOffset, 1, !exclusively);
    ::close(fd);
    return held;
}

// The table, its memo files and its production indexes.
std::vector<std::string> tableFiles(const std::string& name,
                                    const std::vector<std::string>& indexFiles) {
    // All names come from the .dbf name, e.g. "orders" gives orders.dbf, orders.fpt, orders.dbt,
    // orders.cdx and orders.mdx, then the --index files.
    const std::string table = WithDefaultExtension(name, ".dbf");
    std::vector<std::string> files = {table};
    for (const char* ext : {".fpt", ".dbt", ".cdx", ".mdx"})
        files.push_back(ReplaceExtension(table, ext));
    files.insert(files.end(), indexFiles.begin(), indexFiles.end());
    return files;
}

}  // namespace

std::unique_ptr<TableWithIndexes> refusedWhenInUse(
    const std::string& name, const std::vector<std::string>& indexFiles, bool exclusive,
    const std::function<std::unique_ptr<TableWithIndexes>()>& open) {
    try {
        return open();
    } catch (const EXbError& e) {
        if (e.Code() != XbMsg::AccessDenied) throw;
        // An exclusive open meets any other open; a shared one only an exclusive holder.
        for (const std::string& f : tableFiles(name, indexFiles)) {
            // The GSO_DiskFile is made only to get the path as the disk layer expands the name.
            const std::string path = GSO_DiskFile(f, true, false).FileName();
            // Nothing is open: the folder the user's name gives.
            if (heldElsewhere(*XbDataFolder::Of(path), xbNameOfPath(path), !exclusive))
                throw EXbError(XbMsg::InUseByOther, {path});
        }
        // An AccessDenied that no holder explains goes on unchanged, as does every other error.
        throw;
    }
}

std::unique_ptr<TableWithIndexes> openExclusiveTable(const std::string& name,
                                                     const std::vector<std::string>& indexFiles) {
    // The last argument asks for an open that is not shared, which refusedWhenInUse checks against
    // any holder.
    return openIndexedTable(name, false, indexFiles, false);
}

void openAlone(GSO_DiskFile& file) {
    try {
        file.OpenExisting();
    } catch (const EXbError& e) {
        // Only a refusal that a holder of any kind explains becomes InUseByOther under the file's
        // name.
        if (e.Code() == XbMsg::AccessDenied &&
            heldElsewhere(*file.Folder(), xbNameOfPath(file.FileName()), false))
            throw EXbError(XbMsg::InUseByOther, {file.FileName()});
        throw;
    }
}

std::shared_ptr<XbDataFolder> keepFolder(std::shared_ptr<XbDataFolder> folder) {
    // Kept at open time so that refuseWhenMoved can later tell whether the folder's path still
    // names this folder.
    XbDataFolder::Keep(folder);
    return folder;
}

void refuseWhenMoved(const XbDataFolder& folder, const std::string& file, const char* done) {
    if (folder.StillNamed()) return;
    throw std::runtime_error(folder.Path() + " was moved or replaced while " + file + " was " +
                             done +
                             ": that was done in the folder it was opened in, and nothing in the "
                             "folder that has its name now was changed");
}

int32_t recordNumberArg(const std::string& text) {
    size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        // An empty text or one without digits ends here with used 0; for "" used then equals the
        // size, but value 0 fails the range check.
        used = 0;
    }
    // E.g. "12" gives 12, while "12x" (used 2), "0" and "3000000000" are all refused.
    if (used != text.size() || value < 1 || value > INT32_MAX)
        throw UsageError{"not a record number: " + text};
    return static_cast<int32_t>(value);
}

namespace {

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read file " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() separates a read error from the end of the file, which also ends the iterator copy.
    if (in.bad()) throw std::runtime_error("cannot read file " + path);
    return bytes;
}

}  // namespace

void assignFields(GSO_dBaseFld& table, const Args& assignments, size_t first) {
    for (size_t i = first; i < assignments.size(); ++i) {
        const std::string& a = assignments[i];
        // The text is split at the first '=', so "NAME=a=b" stores "a=b"; an empty value is
        // allowed.
        const size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) throw UsageError{"not FIELD=VALUE: " + a};
        const std::string name = a.substr(0, eq);
        const std::string value = a.substr(eq + 1);
        table.FieldDescByName(name);  // raises for a name the table lacks
        const int n = table.FieldNumberOf(name);
        // Only a memo field reads "@path" as a file; any other value, '@' included, is stored as
        // text.
        if (table.IsMemoField(n) && !value.empty() && value[0] == '@') {
            const std::string bytes = readWholeFile(value.substr(1));
            table.WriteMemoAt(n, bytes.data(), static_cast<uint32_t>(bytes.size()));
        } else {
            table.PutTextAt(n, value);
        }
    }
}

void lockAndReadRecord(GSO_dBaseFld& table, int32_t number) {
    table.GotoRecord(number);
    // A number past the last record leaves the table at EOF and is reported with the number and
    // the table file.
    if (table.IsEOF())
        throw EXbError(XbMsg::RecordNotInTable, {std::to_string(number), table.FileName()});
    if (!table.LockRecord()) throw EXbError(XbMsg::RecordLockedByOther, {});
    // Read again under the lock, so that a rewrite never undoes another workstation's change.
    try {
        table.GotoRecord(xbgo::kCurrent);
    } catch (...) {
        table.ReleaseTableLock();
        throw;
    }
}

// Shared by delete and recall: exactly a table and a record number.
int changeDeletionMark(const Args& args, bool deleted) {
    if (args.size() != 2) throw UsageError{"a table and a record number are needed"};
    const int32_t number = recordNumberArg(args[1]);
    auto table = openTable(args[0], false);
    lockAndReadRecord(*table, number);
    XbOnExit unlock([&] { table->ReleaseTableLock(); });
    if (deleted)
        table->MarkDeleted();
    else
        table->UnmarkDeleted();
    return 0;
}

std::string escapeText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    // E.g. a CR becomes \r, byte 0xE9 becomes \xe9 and a quote becomes \", so a key prints on one
    // line between quotes.
    for (unsigned char c : bytes) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    // Room for a backslash, an x, two hex digits and the terminating NUL.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

}  // namespace xbtool
