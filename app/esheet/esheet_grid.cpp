/*
 * Presents the quick-entry sheet's dataset as a Qt table. ESheetModel keeps a list that maps each
 * grid row to a dataset record number, sorted by RECNO and then LIC. It moves the dataset to that
 * record on every read and write, so the dataset's current record follows the cell touched last.
 * Writes go straight to the record through Edit and Post, and a VIN edit first passes through the
 * validateVin callback. ESheetDelegate picks each cell's editor from the column's Editor kind and
 * moves values between the editor and the model through the EditRole.
 */
#include "app/esheet/esheet_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "app/esheet/esheet_sheet.h"
#include "app/ms_currency_edit.h"
#include "data/record_fields.h"
#include "platform/core/date_format.h"
#include "platform/core/typed_date.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

using Editor = ESheetModel::Editor;

// The choices of the Type column's list, in the order they are shown.
const QStringList kTypes = {"SV", "SL", "LL", "LV", "VV", "VL", "TV", "TL"};

// Grid column n is entry n of columns().
const ESheetModel::Column& columnAt(int section) {
    return ESheetModel::columns()[static_cast<size_t>(section)];
}

}  // namespace

// The order of this table is the order of the grid's columns; columnAt and columnOf both index it.
const std::vector<ESheetModel::Column>& ESheetModel::columns() {
    static const std::vector<Column> all = {
        {"RECNO", "#", Editor::Number, 0, true},
        {"LIC", "Plate", Editor::Text, 7, true},
        {"STATE", "ST", Editor::Text, 2, true},
        {"VIN", "VIN", Editor::Text, 17, true},
        {"YEAR", "YR", Editor::Number, 2, true},
        {"MAKE", "Make", Editor::Text, 5, true},
        {"MODEL", "Model", Editor::Text, 5, true},
        {"REFER", "Ref", Editor::Text, 10, true},
        {"TYPE", "Type", Editor::TypeList, 2, true},
        {"NAMES", "RPI", Editor::Check, 0, false},
        {"DATEIN", "PossDt", Editor::Date, 10, true},
        {"CUSCODE", "CUSCODE", Editor::Text, 10, false},
        {"TOWING", "Tow", Editor::Money, 10, true},  // "$99,999.99"
        {"RATE", "Store", Editor::Money, 6, true},   // "$99.99"
        {"EXP", "ExpDt", Editor::Number, 2, true},
        {"FACTS", "FACTS", Editor::Text, 50, false},
        {"COMMENTS", "COMMENTS", Editor::Text, 50, false},
        {"PDAGENCY", "Pd", Editor::TruthText, 0, true},
    };
    return all;
}

ESheetModel::ESheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void ESheetModel::setDataSet(TXbDataSet* sheet) {
    sheet_ = sheet;
    reload();
}

void ESheetModel::reload() {
    beginResetModel();
    recNos_.clear();
    if (sheet_ && sheet_->Active()) {
        std::vector<std::tuple<int, std::string, int>> rows;
        // The current record is remembered (0 when the sheet is empty) and restored after the
        // scan.
        const int at = sheet_->IsEmpty() ? 0 : sheet_->RecNo();
        for (sheet_->First(); !sheet_->Eof(); sheet_->Next())
            rows.emplace_back(rec::integer(*sheet_, "RECNO"), rec::text(*sheet_, "LIC"),
                              sheet_->RecNo());
        if (at > 0) sheet_->SetRecNo(at);
        // Tuples compare by RECNO, then LIC, then record number. For example, (2,"A",1) and
        // (1,"B",2) give recNos_ {2, 1}, so record 2 becomes grid row 0.
        std::stable_sort(rows.begin(), rows.end());
        for (const auto& row : rows) recNos_.push_back(std::get<2>(row));
    }
    endResetModel();
}

// at() throws std::out_of_range for a row the list does not hold.
int ESheetModel::recNoOf(int row) const { return recNos_.at(static_cast<size_t>(row)); }

int ESheetModel::columnOf(const std::string& field) const {
    for (size_t i = 0; i < columns().size(); ++i)
        if (field == columns()[i].field) return static_cast<int>(i);
    return -1;
}

int ESheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(recNos_.size());
}

int ESheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

QVariant ESheetModel::data(const QModelIndex& index, int role) const {
    if (!sheet_ || !index.isValid()) return {};
    const Column& c = columnAt(index.column());
    try {
        // Reading a cell moves the dataset to its record; a failed move or read shows the cell
        // empty through the catch below.
        sheet_->SetRecNo(recNoOf(index.row()));
        switch (c.editor) {
            case Editor::Check:
                if (role == Qt::CheckStateRole)
                    return rec::flag(*sheet_, c.field) ? Qt::Checked : Qt::Unchecked;
                return {};
            case Editor::TruthText:
                if (role == Qt::CheckStateRole)
                    return esheet::ReadsTrue(rec::text(*sheet_, c.field)) ? Qt::Checked
                                                                          : Qt::Unchecked;
                return {};
            case Editor::Date: {
                if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
                const TDateTime d = rec::date(*sheet_, c.field);
                // A zero date is shown as an empty cell.
                return d == 0 ? QString() : ui::fromAnsi(dates::DateToStr(d));
            }
            case Editor::Money:
                // Shown in US English with two decimals, so 1234.5 appears as "$1,234.50"; editors
                // get the plain number.
                if (role == Qt::DisplayRole)
                    return "$" + QLocale(QLocale::English, QLocale::UnitedStates)
                                     .toString(rec::money(*sheet_, c.field).toDouble(), 'f', 2);
                if (role == Qt::EditRole) return rec::money(*sheet_, c.field).toDouble();
                return {};
            default:
                if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
                return ui::fromAnsi(xbTrimRight(rec::text(*sheet_, c.field)));
        }
    } catch (const std::exception&) {
        return {};
    }
}

bool ESheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!sheet_ || !index.isValid()) return false;
    const Column& c = columnAt(index.column());
    const int recNo = recNoOf(index.row());
    try {
        // Only the VIN column is checked, and only when a callback is set. A false result means
        // the callback wrote the row itself, so the whole row is reported changed for the view to
        // reread, and the typed value is not stored.
        if (c.editor == Editor::Text && std::string(c.field) == "VIN" && validateVin) {
            const std::string vin = ui::toAnsi(value.toString());
            if (!validateVin(recNo, vin)) {
                emit dataChanged(this->index(index.row(), 0),
                                 this->index(index.row(), columnCount() - 1));
                return true;
            }
        }
        sheet_->SetRecNo(recNo);
        sheet_->Edit();
        const QString text = value.toString();
        switch (c.editor) {
            case Editor::Check:
                // A check column takes only a check state; any other role leaves the field as it
                // is, though the record is still posted.
                if (role != Qt::CheckStateRole) break;
                rec::putFlag(*sheet_, c.field, value.toInt() == Qt::Checked);
                break;
            case Editor::TruthText:
                if (role != Qt::CheckStateRole) break;
                rec::putText(*sheet_, c.field, value.toInt() == Qt::Checked ? "T" : "F");
                break;
            case Editor::Date:
                rec::putDate(*sheet_, c.field,
                             text.trimmed().isEmpty() ? 0 : dates::TypedDate(ui::toAnsi(text)));
                break;
            case Editor::Money:
                rec::putMoney(*sheet_, c.field, Currency::fromDouble(value.toDouble()));
                break;
            default:
                // Text, number and type cells are stored upper-cased.
                rec::putText(*sheet_, c.field, ui::toAnsi(text.toUpper()));
                break;
        }
        sheet_->Post();
    } catch (const std::exception& e) {
        // The edit is cancelled only while the dataset is still in an edit state, so a failure
        // before Edit or after Post leaves the dataset as it is.
        if (sheet_->State() != dsBrowse) sheet_->Cancel();
        ui::error(ui::fromAnsi(e.what()));
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ESheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Editor e = columnAt(index.column()).editor;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check cells toggle on a click and take no editor; every other column opens one.
    if (e == Editor::Check || e == Editor::TruthText) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant ESheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Captions appear only across the top; rows have no header text.
    if (orientation == Qt::Horizontal) return QString(columnAt(section).caption);
    return {};
}

QWidget* ESheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const ESheetModel::Column& c = columnAt(index.column());
    switch (c.editor) {
        case Editor::TypeList: {
            auto* list = new QComboBox(parent);
            list->addItems(kTypes);
            return list;
        }
        case Editor::Text: {
            auto* box = new QLineEdit(parent);
            // Limits typing to the column's width.
            box->setMaxLength(c.maxLength);
            ui::makeUpperCase(box);
            return box;
        }
        case Editor::Number: {
            auto* box = new QLineEdit(parent);
            if (c.maxLength > 0) box->setMaxLength(c.maxLength);
            // Digits only; the empty string also matches, so a number cell can be cleared.
            box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
            return box;
        }
        case Editor::Date: {
            // A date or nothing: an emptied box clears the possession date.
            auto* box = new QLineEdit(parent);
            // With no input mask, the box takes free text and can be emptied.
            box->setInputMask("");
            return box;
        }
        case Editor::Money:
            return new TmsCurrencyEdit(parent);
        default:
            // Reached by the check columns, which never open an editor because of flags().
            return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void ESheetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    // The money box is tested first and filled from the numeric edit value, then formatted by
    // ShowValue.
    if (auto* money = qobject_cast<TmsCurrencyEdit*>(editor)) {
        money->setValue(index.data(Qt::EditRole).toDouble());
        money->ShowValue();
    } else if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(text));
    else if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->setText(text);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ESheetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    if (auto* money = qobject_cast<TmsCurrencyEdit*>(editor)) {
        // The typed text is parsed into the box's value before that value is stored.
        money->TextToValue(money->text());
        model->setData(index, money->Value(), Qt::EditRole);
    } else if (auto* list = qobject_cast<QComboBox*>(editor))
        model->setData(index, list->currentText(), Qt::EditRole);
    else if (auto* box = qobject_cast<QLineEdit*>(editor))
        model->setData(index, box->text(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
