#include "app/main/frm_main.h"

#include "data/data_module.h"
#include "platform/core/exception.h"
#include "platform/print/report_printer.h"

TReportPrinter& TfrmMain::printer() const {
    if (!ReportPrinter) throw Exception("There is no report printer");
    return *ReportPrinter;
}

TMyDataModule& TfrmMain::dm() const { return DataModule ? *DataModule : dataModule(); }

bool TfrmMain::formRowLandscape() const {
    TXbDataSet& forms = dm().tbDMVForms;
    if (!forms.Active() || forms.IsEmpty()) return false;
    return forms.FieldByName("LANDSCAPE").AsBoolean();
}

bool TfrmMain::PrintTextAt(int rotation, const std::string& text, double x, double y,
                           const PrintFont& font) {
    ::PrintTextAt(printer(), rotation, text, x, y, font);
    return true;
}

bool TfrmMain::PrintTextCenteredAt(int rotation, const std::string& text, double x, double y,
                                   double centre, const PrintFont& font) {
    ::PrintTextCenteredAt(printer(), rotation, text, x, y, centre, font);
    return true;
}

void TfrmMain::PrintTextCentered(const std::string& text, const PrintFont& font, double centre) {
    ::PrintTextCentered(printer(), text, font, centre);
}

bool TfrmMain::DrawLine(int penWidth, double x1, double y1, double x2, double y2) {
    ::DrawLine(printer(), penWidth, x1, y1, x2, y2);
    return true;
}

bool TfrmMain::DrawBox(int penWidth, double x1, double y1, double x2, double y2) {
    ::DrawBox(printer(), penWidth, x1, y1, x2, y2,
              BoxesTurnToLandscape(SavedOrientation, formRowLandscape()));
    return true;
}
