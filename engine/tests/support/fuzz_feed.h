#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class GSO_dBaseFld;

// The paths that arbitrary bytes take through the engine, shared by the fuzz targets and by the
// regression test that replays the inputs that once failed. Each returns true when the engine
// took the input and false when it refused it with one of its own messages (EXbError,
// EXbEncryption, EXbExpression); anything else escapes as the fault it is.

// A table and its memo file: a 4-byte little-endian length of the table bytes, the table
// bytes, then the memo bytes (written as both T.FPT and T.DBT). Opens the table in `folder`,
// reads every record, every field in its type's form and every memo.
bool FeedTableBytes(const uint8_t* data, size_t size, const std::string& folder);

// An index file: a selector byte ('C' compound, 'N' single-order of 1024-byte pages, 'D'
// dBase III single-order, 'M' dBase IV multiple; others refused), then the file's bytes.
// Opens it without a table and walks every tag forward and backward and seeks its keys.
bool FeedIndexBytes(const uint8_t* data, size_t size, const std::string& folder);

// An expression text compiled with the link of `table` and evaluated on its first records; a
// text that is no date is also refused with the date converter's error (EConvertError).
bool FeedExpression(const uint8_t* data, size_t size, GSO_dBaseFld& table);

// Thrown (never an engine message) when a walk of a tag goes on longer than its file can hold.
struct EndlessWalk {
    std::string tag;
};
