/*
 * Builds new, empty DBF tables and their memo files. AddFieldDesc collects 32-byte field
 * descriptors and sums the record length. WriteNewTable then writes the table file through
 * WriteTableFile and, when a memo field was added, the memo file through the virtual
 * WriteMemoFile. Both go through writeNewFile, which makes the file new, or makes it under a fresh
 * name and renames it over the target when replacing. The subclasses change only the memo version
 * byte and the memo file's header.
 */
#include "xb_dbf_build.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "xb_bytes.h"
#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_dbf.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_failure.h"
#include "xb_filename.h"
#include "xb_journal.h"
#include "xb_memo.h"
#include "xb_swap.h"
#include "xb_text.h"

GSO_DBFBuild::GSO_DBFBuild(const std::string& fileName) : GSO_DBFBuild(fileName, 0x83) {}

GSO_DBFBuild::GSO_DBFBuild(const std::string& fileName, uint8_t memoVersion)
    : memoVersion_(memoVersion),
      fileName_(WithDefaultExtension(xbTrimSpaces(fileName), ".DBF")),
      tableName_(BareFileName(fileName_)) {}

// Trims the name and adds the default extension just as the constructor does, so a staged name and
// its final name give the same bare name; dbtHeader keeps only its first 8 bytes.
void GSO_DBFBuild::NameInMemo(const std::string& fileName) {
    tableName_ = BareFileName(WithDefaultExtension(xbTrimSpaces(fileName), ".DBF"));
}

// The table is written only by an explicit WriteNewTable: a write that can fail never
// happens in a destructor (DECISIONS 8).
GSO_DBFBuild::~GSO_DBFBuild() = default;

// Example: a C field of width 300 gets decimals 300/256 = 1 and width 300%256 = 44, so fullWidth
// is 44 + 256 = 300. The caller's decimals are discarded for a C field. For other types only byte
// 16 counts, so a width above 255 is cut by the cast. Byte 10 stays zero after a 10-byte name.
void GSO_DBFBuild::AddFieldDesc(const std::string& name, char type, int width, int decimals) {
    if (name.empty()) return;
    std::array<uint8_t, 32> d{};
    const std::string upper = xbUpperCase(name).substr(0, 10);
    std::memcpy(d.data(), upper.data(), upper.size());
    type = xbUpperChar(type);
    d[11] = static_cast<uint8_t>(type);
    uint32_t fullWidth;
    switch (type) {
        case 'B':
        case 'G':
        case 'M':
            width = 10;
            decimals = 0;
            hasMemo_ = true;
            break;
        case 'C':
            decimals = (width / 256) & 0xFF;
            width %= 256;
            break;
        case 'D':
            width = 8;
            decimals = 0;
            break;
        case 'L':
            width = 1;
            decimals = 0;
            break;
        default:
            break;
    }
    d[16] = static_cast<uint8_t>(width);
    d[17] = static_cast<uint8_t>(decimals);
    fullWidth = type == 'C' ? d[16] + 256u * d[17] : d[16];
    recordLength_ += fullWidth;
    fields_.push_back(d);
}

namespace {

// Removes `name` of `folder` while it is the file numbered `made`, one this writer made: a
// file put under the name since stays.
void removeMade(const XbDataFolder& folder, const std::string& name, uint64_t made) {
    struct stat st;
    // A zero `made` means CreateNew never succeeded, so nothing is removed. The inode check spares
    // a file that another writer has put under the name since.
    if (made != 0 && folder.Stat(name, st) && st.st_ino == made) folder.Remove(name);
}

}  // namespace

void GSO_DBFBuild::writeNewFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = xbExpandFileName(name);
    const auto folder = XbDataFolder::Of(path);
    const std::string target = xbNameOfPath(path);
    // When replacing, the bytes go to a fresh name with the same extension in the same folder.
    // Otherwise CreateNew on the target fails if a file is already there.
    const std::string made =
        replace_ ? xbNameOfPath(xbFreshFileName(folder->Path(), FileExtension(target))) : target;
    GSO_DiskFile file(folder, made, false, true);
    uint64_t identity = 0;
    try {
        xbUnderUserNames({{folder->PathOf(made), path}}, [&] {
            file.CreateNew();
            identity = xbFileIdentity(file.Handle());
            // Only the first file made in a WriteNewTable call is recorded, which is the table
            // file. When replacing it stays 0, so a later memo failure removes nothing.
            if (!replace_ && tableMade_ == 0) tableMade_ = identity;
            file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
            file.CloseFile();
        });
    } catch (...) {
        // A file that could not be written whole (a full disk) is not left half made.
        try {
            file.CloseFile();
        } catch (...) {
        }
        removeMade(*folder, made, identity);
        throw;
    }
    if (replace_ && !folder->Rename(made, target)) {
        // errno is saved before Remove, which could overwrite it.
        const int error = errno;
        folder->Remove(made);
        throw EXbError(XbMsg::RenameError, {path}).WithSystemError(error);
    }
}

void GSO_DBFBuild::WriteNewTable() {
    // Cleared so that writeNewFile records the table file of this call, not one from an earlier
    // call.
    tableMade_ = 0;
    WriteTableFile();
    try {
        if (hasMemo_) WriteMemoFile();
    } catch (...) {
        // A memo file that could not be made new (one is there already, or the disk is full)
        // leaves no table that would take it for its own.
        const std::string path = xbExpandFileName(fileName_);
        removeMade(*XbDataFolder::Of(path), xbNameOfPath(path), tableMade_);
        throw;
    }
    written_ = true;
}

void GSO_DBFBuild::WriteTableFile() {
    // Header bytes: 32, plus 32 per field, plus 1 for the 0x0D terminator. Example: 3 fields give
    // 129, with 0x0D at 128. The buffer has one more byte, for the end mark at 129, which stands
    // for an empty record area.
    const uint32_t headerLength = 32 * static_cast<uint32_t>(fields_.size()) + 33;
    // Lengths the header's two-byte fields cannot hold would make an unreadable table.
    if (headerLength > 0xFFFF || recordLength_ > 0xFFFF)
        throw EXbError(XbMsg::CouldNotCreate, {fileName_});
    std::vector<uint8_t> bytes(headerLength + 1, 0);
    uint8_t* h = bytes.data();
    h[0] = hasMemo_ ? memoVersion_ : plainVersion_;
    int ms;
    xbPutHeaderDate(h, xbLocalNow(ms));
    xbbytes::putLE16(h + 8, static_cast<uint16_t>(headerLength));
    xbbytes::putLE16(h + 10, static_cast<uint16_t>(recordLength_));
    for (size_t i = 0; i < fields_.size(); ++i)
        std::memcpy(h + 32 * (i + 1), fields_[i].data(), 32);
    h[32 * (fields_.size() + 1)] = 0x0D;
    h[headerLength] = xb::kRecordEndMark;
    writeNewFile(fileName_, bytes);
}

std::vector<uint8_t> GSO_DBFBuild::dbtHeader(size_t size) const {
    std::vector<uint8_t> bytes(size, 0);
    // Zero apart from a 1 in the first four bytes and the table name at offset 8.
    xbbytes::putLE32(bytes.data(), 1);
    std::memcpy(bytes.data() + 8, tableName_.data(), std::min<size_t>(tableName_.size(), 8));
    return bytes;
}

void GSO_DBFBuild::WriteMemoFile() {
    // One 512-byte header block followed by the end mark.
    std::vector<uint8_t> bytes = dbtHeader(513);
    bytes[512] = xb::kRecordEndMark;
    writeNewFile(xbMemoFileName(fileName_, ".DBT"), bytes);
}

GSO_DB4Build::GSO_DB4Build(const std::string& fileName) : GSO_DBFBuild(fileName, 0x8B) {}

void GSO_DB4Build::WriteMemoFile() {
    std::vector<uint8_t> bytes = dbtHeader(24);
    bytes[18] = 2;
    bytes[19] = 1;
    xbbytes::putLE32(bytes.data() + 20, 512);
    writeNewFile(xbMemoFileName(fileName_, ".DBT"), bytes);
}

GSO_DBFoxBuild::GSO_DBFoxBuild(const std::string& fileName) : GSO_DBFBuild(fileName, 0xF5) {}

void GSO_DBFoxBuild::WriteMemoFile() {
    std::vector<uint8_t> bytes(xbmemo::kFoxHeaderBytes, 0);
    // Unlike the dBase memo headers, these values are big-endian.
    xbbytes::putBE32(bytes.data(), 8);
    xbbytes::putBE16(bytes.data() + 6, 64);
    writeNewFile(xbMemoFileName(fileName_, ".fpt"), bytes);
}
