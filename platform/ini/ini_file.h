#pragma once

#include <string>
#include <vector>

#include "platform/core/exception.h"

// A settings file could not be written.
class EIniFileException : public Exception {
  public:
    using Exception::Exception;
};

// A settings (.INI) file with the platform's rules: "[Section]" lines and "Key=Value" lines;
// section and key names in any letter case (the first match wins); values as written, only the
// blanks around them dropped (backslashes are plain characters); lines starting with ";" and
// lines that are neither are comments. A write changes or adds one line and keeps every other
// line of the file as it was. A missing, unreadable or broken file reads as empty, so every
// read gives its default.
class TIniFile {
  public:
    // Reads the file at once; `fileName` is a local path.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // The value of the key, `def` when the section or key is missing; a key present with
    // nothing after "=" gives the empty text.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    // The value as a whole number (decimal, or hexadecimal after "$" or "0x"); `def` when the
    // key is missing or its value is no number.
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    // Every "Key=Value" line of the section, as written (blanks around both dropped).
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

    // Writes the value into the file as it is at that moment and saves it at once; the file
    // and the section are made when missing. Throws EIniFileException when the file cannot be
    // written, or for a name or value with a line break (it would make lines of its own).
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);

  private:
    struct Line {
        std::string text;     // as in the file, without its line end
        std::string section;  // "[...]" lines: the section's name
        std::string key;      // "Key=Value" lines: the key and its value
        std::string value;
        bool isSection = false;
        bool isKey = false;
    };
    void load();
    static Line parse(std::string text);
    // [first line after the header, end) of the section; npos when missing.
    std::pair<size_t, size_t> findSection(const std::string& section) const;
    // Index of the key's line; npos when missing.
    size_t findKey(const std::string& section, const std::string& ident) const;
    void save() const;

    std::string fileName_;
    std::vector<Line> lines_;
    std::string eol_ = "\n";
};
