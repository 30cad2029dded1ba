#pragma once

#include <QString>
#include <string>

#include "platform/core/date_format.h"

class TDateBox;
class QFormLayout;
class QLineEdit;
class QWidget;
class TMailLog;

// The three boxes of a page that the scan and edit dialogs share: "Cert Number:", "Page
// Number:" and "Mailed:". Texts are table text (Windows-1252) on the program's side.
struct PageFields {
    QLineEdit* edCertNo;
    QLineEdit* edPageNo;
    TDateBox* edMailed;

    // Makes the boxes, named as above, as rows of `form`.
    static PageFields addTo(QFormLayout* form, QWidget* parent);

    std::string certNo() const;
    std::string pageNo() const;
    // Day 0 when the box shows no date.
    TDateTime mailed() const;
    void show(const std::string& certNo, const std::string& pageNo, TDateTime mailed);
    // Puts the boxes' values into a page object.
    void copyTo(TMailLog& log) const;
};

// Shows the message of a failed command to the user.
void showError(const std::string& message);

// Runs `action`; an error it raises is shown to the user. True when it ran through.
template <class F>
bool reportingErrors(F&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        showError(e.what());
        return false;
    }
}
