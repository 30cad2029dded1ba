#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "platform/print/print_font.h"

class TCompany;
class TCustomer;
class TMyDataModule;
class TOrder;
class TReportPrinter;
struct TPrintState;

// The records a page is printed for: a vector layout's data fields print their columns, never
// the row a table's cursor or a screen rests on.
struct PageRecords {
    const TOrder& order;
    const TCustomer& customer;
    const TCompany& company;
};

// The frame every document printer shares: opening and ending print jobs on the report
// printer, the printer set-up, full-page DMV form images, forms stored as vector layouts, and
// the drawing primitives through which documents place their texts, lines and boxes. Positions
// are inches from the top-left corner of the letter page. A job that could not start leaves
// every drawing call of that job without effect.
//
// The frame holds references only: the main window makes one over its own report printer,
// print state, data module and form images (the images and their numbers at the same index),
// and a test makes one over the documents test kit.
class TPrintFrame {
  public:
    TPrintFrame(TReportPrinter& printer, TPrintState& state, TMyDataModule& data,
                const std::vector<QImage>& formImages, const std::vector<std::string>& formNumbers,
                std::string tempPath);

    TReportPrinter& Printer() const { return printer_; }
    TPrintState& State() const { return state_; }

    // Opens a job: two-sided printing on when `duplex` is "Duplex" (off otherwise; a printer
    // without it is left alone), SavedOrientation := the orientation in force, portrait for
    // "Portrait" and landscape for any other text, the title, `copies` copies. A job that
    // cannot start is ended at once and nobody is told.
    void StartPrintJob(const std::string& title, const std::string& orientation,
                       const std::string& duplex, int copies = 1);
    // Ends the job; its pages go to the printer.
    void EndPrintJob();
    // The printer set-up dialog; then two-sided printing on when the printer has it. No job is
    // opened.
    void SetupPrinter1Click();

    // Draws the form image of that number (the last of equal numbers) over the current page
    // from its top-left corner, 300 image pixels to the inch whatever the device; turned a
    // quarter anticlockwise first while FormContrast is set. An unknown number draws nothing
    // and joins MissingForms.
    void NewDrawForm(const std::string& number);
    // Draws the vector form `id` (Forms.dbf and its fdata.DBF elements) on the current page,
    // its data fields ("D": a column of Orders, Customer or Company) from `page`'s records.
    // PrintFont is reset to 7 pt plain first. An id that is no whole number or has no
    // Forms.dbf row draws nothing; one without a row joins MissingForms as "layout <id>".
    void DrawForm(const std::string& id, const PageRecords& page);

    // Text with the left end of its baseline at (x, y), turned by `rotation` degrees.
    bool PrintTextAt(int rotation, const std::string& text, double x, double y,
                     const PrintFont& font);
    // Text centred on the vertical line `centre`, on the line y.
    bool PrintTextCenteredAt(int rotation, const std::string& text, double x, double y,
                             double centre, const PrintFont& font);
    // Text centred on `centre` on the line of the last text printed.
    void PrintTextCentered(const std::string& text, const PrintFont& font, double centre);
    bool DrawLine(int penWidth, double x1, double y1, double x2, double y2);
    // A box; mirrored onto the landscape page when SavedOrientation is landscape and the
    // DMVFORMS.DBF row under tbDMVForms' cursor is not landscape.
    bool DrawBox(int penWidth, double x1, double y1, double x2, double y2);

  private:
    bool formRowLandscape() const;
    void drawElement(bool turned, const PageRecords& page);

    TReportPrinter& printer_;
    TPrintState& state_;
    TMyDataModule& data_;
    const std::vector<QImage>& formImages_;
    const std::vector<std::string>& formNumbers_;
    std::string tempPath_;
};

// A form image turned a quarter anticlockwise: its top edge along the page's left edge.
QImage turnedForm(const QImage& image);
