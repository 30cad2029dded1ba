/*
 * Keeps a text control in step with one field of the current record through a TDataLink. Link
 * notices show the field again. A user edit puts the dataset into edit state, and leaving the
 * control or posting writes the control's text into the field. The control is reached only through
 * the three constructor callbacks, so the line edit and the memo share this logic.
 */
#include "app/ms_db_edit.h"

#include <QFocusEvent>

#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

FieldBinding::FieldBinding(std::function<QString()> controlText,
                           std::function<void(const QString&)> show,
                           std::function<void(bool)> setReadOnly)
    : controlText_(std::move(controlText)),
      show_(std::move(show)),
      setReadOnly_(std::move(setReadOnly)) {}

void FieldBinding::setSource(TDataSource* source) {
    SetDataSource(source);
    ActiveChanged();
}

void FieldBinding::setFieldName(const std::string& name) {
    fieldName_ = name;
    ActiveChanged();
}

void FieldBinding::ActiveChanged() {
    // There is no field while the link is inactive or no name is set; the control then shows
    // nothing and turns read-only.
    field_ = Active() && !fieldName_.empty() ? DataSet()->FindField(fieldName_) : nullptr;
    showField();
}

void FieldBinding::EditingChanged() {
    if (!Editing() && !startingEdit_) showField();
}

void FieldBinding::RecordChanged(TField* field) {
    // Edit() may re-read the record while the user's keystroke is already in the control; showing
    // the field now would throw that keystroke away.
    if (startingEdit_) return;
    if (field == nullptr || field == field_) showField();
}

void FieldBinding::showField() {
    modified_ = false;
    show_(field_ ? ui::fromAnsi(field_->AsString()) : QString());
    setReadOnly_(!field_ || field_->ReadOnly() || !DataSet()->CanModify());
}

void FieldBinding::userEdited() {
    if (modified_) return;
    bool editing = false;
    if (field_) {
        startingEdit_ = true;
        try {
            editing = Edit();
        } catch (const std::exception& e) {  // a record another workstation holds, for one
            startingEdit_ = false;
            showField();
            ui::error(ui::fromAnsi(e.what()));
            return;
        }
        startingEdit_ = false;
    }
    if (!editing) {
        showField();
        return;
    }
    // This is set only once the dataset is in edit state, so later keystrokes skip Edit() until
    // showField clears the flag.
    modified_ = true;
}

void FieldBinding::userLeft() {
    if (!modified_) return;
    try {
        UpdateRecord();
    } catch (const std::exception& e) {  // a text the field cannot hold; it stays on screen
        // UpdateData clears the flag before it writes, so a failed write would otherwise leave the
        // text on screen marked as written.
        modified_ = true;
        ui::error(ui::fromAnsi(e.what()));
    }
}

void FieldBinding::UpdateData() {
    if (!modified_ || !field_) return;
    modified_ = false;
    field_->SetAsString(ui::toAnsi(controlText_()));
}

TmsDBEdit::TmsDBEdit(QWidget* owner)
    : QLineEdit(owner),
      FieldBound([this] { return text(); }, [this](const QString& t) { setText(t); },
                 [this](bool readOnly) { setReadOnly(readOnly); }) {
    // textEdited fires only for user changes, so the setText done by showField does not start an
    // edit.
    connect(this, &QLineEdit::textEdited, this, [this] { binding_.userEdited(); });
    binding_.refresh();
}

void TmsDBEdit::focusOutEvent(QFocusEvent* event) {
    binding_.userLeft();
    QLineEdit::focusOutEvent(event);
}

TmsDBMemo::TmsDBMemo(QWidget* owner)
    : QPlainTextEdit(owner),
      // Memos keep the line ends of the tables' own platform.
      FieldBound([this] { return toPlainText().replace('\n', "\r\n"); },
                 [this](const QString& t) {
                     // setPlainText raises textChanged just as typing does; the flag keeps showing
                     // a field from counting as a user edit.
                     showing_ = true;
                     setPlainText(t);
                     showing_ = false;
                 },
                 [this](bool readOnly) { setReadOnly(readOnly); }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) binding_.userEdited();
    });
    binding_.refresh();
}

void TmsDBMemo::focusOutEvent(QFocusEvent* event) {
    binding_.userLeft();
    QPlainTextEdit::focusOutEvent(event);
}
