/*
 * Helpers for the table tests. NewTable picks the engine's writer for a table kind. The byte
 * helpers read, write, patch and decode files so tests can inspect or alter them directly.
 */
#include "support/xb_tables.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "xb_dbf_build.h"
#include "xb_disk.h"

std::string NewTable(const std::string& folder, const std::string& file, char kind,
                     const std::vector<FieldDef>& fields) {
    const std::string path = folder + "/" + file;
    std::unique_ptr<GSO_DBFBuild> writer;
    // Any kind other than 'F' or '4', including '3', uses the base writer.
    if (kind == 'F')
        writer = std::make_unique<GSO_DBFoxBuild>(path);
    else if (kind == '4')
        writer = std::make_unique<GSO_DB4Build>(path);
    else
        writer = std::make_unique<GSO_DBFBuild>(path);
    for (const FieldDef& f : fields) writer->AddFieldDesc(f.name, f.type, f.width, f.decimals);
    writer->WriteNewTable();
    // Returns the name the writer reports, which callers use instead of `path`.
    return writer->FileName();
}

// Each line reads name;type;width;decimals.
const std::vector<std::string> kSheetLines = {
    "RECNO;N;6;0",  "LIC;C;7;0",       "STATE;C;2;0",   "VIN;C;17;0", "YEAR;C;2;0",
    "MAKE;C;5;0",   "MODEL;C;7;0",     "REFER;C;10;0",  "TYPE;C;2;0", "NAMES;L;1;0",
    "DATEIN;D;8;0", "CUSCODE;C;10;0",  "TOWING;N;8;2",  "RATE;N;5;2", "EXP;C;2;0",
    "FACTS;C;50;0", "COMMENTS;C;50;0", "PDAGENCY;C;5;0"};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file throws instead of giving an empty string.
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PatchBytes(const std::string& path, uint32_t offset, const std::string& bytes) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    // Opening with both in and out neither creates nor truncates the file, so it must already
    // exist, and bytes outside the patch stay as they were.
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteRandomLetters(GSO_DiskFile& file, std::string& model, std::mt19937& rng, uint32_t offset,
                        uint32_t count) {
    std::string bytes(count, '\0');
    // Each byte is a lowercase letter 'a' to 'z', chosen by rng() % 26.
    for (char& b : bytes) b = static_cast<char>('a' + rng() % 26);
    file.WriteAt(offset, bytes.data(), count);
    // Grows the model with zeros when the write lies past its end. For example, a 4-byte model
    // written at offset 10 with count 3 becomes 13 bytes with zeros at 4 to 9.
    if (model.size() < offset + count) model.resize(offset + count, '\0');
    model.replace(offset, count, bytes);
}

uint32_t LE32At(const std::string& b, size_t o) {
    // Little-endian, with byte o lowest: bytes 01 02 00 00 give 0x0201 = 513. The top byte is
    // widened to uint32_t before its 24-bit shift.
    return static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8) |
           (static_cast<uint8_t>(b[o + 2]) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[o + 3])) << 24);
}

uint32_t BE32At(const std::string& b, size_t o) {
    // Big-endian, with byte o highest: bytes 00 00 02 01 give 513.
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[o])) << 24) |
           (static_cast<uint8_t>(b[o + 1]) << 16) | (static_cast<uint8_t>(b[o + 2]) << 8) |
           static_cast<uint8_t>(b[o + 3]);
}
