#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Small tables for the table, field and memo tests, written by the engine's own writers.
struct FieldDef {
    std::string name;
    char type;
    int width;
    int decimals;
};

// Kinds of new tables: 'F' FoxPro 2 (.fpt), '3' dBase III (.dbt), '4' dBase IV (.dbt).
std::string NewTable(const std::string& folder, const std::string& file, char kind,
                     const std::vector<FieldDef>& fields);

// The field lines of a quick-entry sheet, as the table creator takes them.
extern const std::vector<std::string> kSheetLines;

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Overwrites `bytes` at `offset` of an existing file.
void PatchBytes(const std::string& path, uint32_t offset, const std::string& bytes);
class GSO_DiskFile;
// Writes `count` random letters at `offset` of `file` and of `model`, the bytes the file
// should hold (zeros in a gap).
void WriteRandomLetters(GSO_DiskFile& file, std::string& model, std::mt19937& rng, uint32_t offset,
                        uint32_t count);
uint32_t LE32At(const std::string& bytes, size_t offset);
uint32_t BE32At(const std::string& bytes, size_t offset);
