#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "platform/dataset/data_source.h"

class TField;

// Ties one field of a data source to a text control: the control shows the field of the current
// record, typing puts the dataset in edit state, and the typed text goes into the field when the
// control is left or the dataset posts.
class FieldBinding : private TDataLink {
  public:
    FieldBinding(std::function<QString()> controlText, std::function<void(const QString&)> show,
                 std::function<void(bool)> setReadOnly);

    TDataSource* source() const { return DataSource(); }
    void setSource(TDataSource* source);
    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(const std::string& name);
    TField* field() const { return field_; }

    // Shows the field (or nothing, read-only, while there is none).
    void refresh() { showField(); }
    // The user changed the text: edit the record, or show the field again when it cannot be.
    void userEdited();
    // The user left the control: write what was typed.
    void userLeft();

  private:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override { ActiveChanged(); }
    void RecordChanged(TField* field) override;
    void UpdateData() override;

    void showField();

    std::function<QString()> controlText_;
    std::function<void(const QString&)> show_;
    std::function<void(bool)> setReadOnly_;
    std::string fieldName_;
    TField* field_ = nullptr;
    bool modified_ = false;
    bool startingEdit_ = false;  // Edit() re-reads the record: keep what was typed
};

// The data settings that a data-aware box shows to the program.
class FieldBound {
  public:
    TDataSource* DataSource() const { return binding_.source(); }
    void setDataSource(TDataSource* source) { binding_.setSource(source); }
    QString DataField() const { return QString::fromStdString(binding_.fieldName()); }
    void setDataField(const QString& name) { binding_.setFieldName(name.toStdString()); }

  protected:
    template <class... Args>
    explicit FieldBound(Args&&... args) : binding_(std::forward<Args>(args)...) {}

    FieldBinding binding_;
};

// A data-aware edit box (the program's own name for it).
class TmsDBEdit : public QLineEdit, public FieldBound {
    Q_OBJECT

  public:
    explicit TmsDBEdit(QWidget* owner = nullptr);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A data-aware memo box (the program's own name for it).
class TmsDBMemo : public QPlainTextEdit, public FieldBound {
    Q_OBJECT

  public:
    explicit TmsDBMemo(QWidget* owner = nullptr);

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool showing_ = false;
};
