#pragma once

#include <string>
#include <vector>

class TXbDataSet;

// The DMV form images written out for the documents to draw: entry k of each list describes
// the same form.
struct FormImageFiles {
    std::vector<std::string> numbers;         // NUMBER as text
    std::vector<std::string> landscapeFlags;  // LANDSCAPE as text ("True" / "False")
    std::vector<std::string> files;           // the written image files
};

// Writes the FORM memo of every row of `forms` (DMVFORMS.DBF in tag NUMBER order, deleted rows
// skipped) byte for byte into `tempPath` + "Form<n>.bmp", n counting from 1, replacing an
// earlier file of that name.
FormImageFiles writeFormImages(TXbDataSet& forms, const std::string& tempPath);
