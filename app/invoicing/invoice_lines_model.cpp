/*
 * Table model and item delegate for the Invoicing tab's grid of invoice lines. The model keeps two
 * copies of the lines: rows_, which setData edits, and loaded_, as setLines gave them. A row
 * counts as edited when the two copies differ, and cancelRow copies loaded_ back. kColumns maps
 * each grid column to a detail.DBF column and to a TDetailLine member pointer, chosen by its Kind.
 * The delegate gives money columns a TmsCurrencyEdit that passes a double to setData, and it keeps
 * track of the editors it made so that openEditors can list the ones still shown.
 */
#include "app/invoicing/invoice_lines_model.h"

#include <cmath>

#include "app/amount_text.h"
#include "app/ms_currency_edit.h"
#include "billing/money_text.h"
#include "data/coded_values.h"
#include "data/row_changes.h"
#include "data/text_helpers.h"
#include "platform/core/typed_date.h"
#include "platform/ui/ansi_text.h"

namespace {

// Selects which of a Column's three member pointers data and setData read.
enum class Kind { Date, Number, Money };

struct Column {
    const char* caption;
    const char* column;  // of detail.DBF
    Kind kind;
    // Only the pointer that matches `kind` is set and read; the other two stay null.
    TDateTime TDetailLine::*date = nullptr;
    int TDetailLine::*number = nullptr;
    Currency TDetailLine::*money = nullptr;
};

// The array order is the grid's column order: view column i is kColumns[i] for the header, the
// cells and isMoney alike.
const Column kColumns[] = {
    {"Date", "DATE", Kind::Date, &TDetailLine::Date},
    {"Order", "LIEN_NO", Kind::Number, nullptr, &TDetailLine::Lien_No},
    {"Lien Fee", "LIEN_FEE", Kind::Money, nullptr, nullptr, &TDetailLine::Lien_Fee},
    {"POSTAGE", "POSTAGE", Kind::Money, nullptr, nullptr, &TDetailLine::Postage},
    {"Cert Fee", "CERT_FEE", Kind::Money, nullptr, nullptr, &TDetailLine::Cert_Fee},
    {"Add Fee", "ADD_FEE", Kind::Money, nullptr, nullptr, &TDetailLine::Add_Fee},
    {"OS MVR", "OS_MVR", Kind::Money, nullptr, nullptr, &TDetailLine::OS_Mvr},
    {"Add KSR", "ADD_KSR", Kind::Money, nullptr, nullptr, &TDetailLine::Add_Ksr},
    {"CANCEL", "CANCEL", Kind::Money, nullptr, nullptr, &TDetailLine::Cancel},
    {"Paid", "PD_DATE", Kind::Date, &TDetailLine::PD_Date},
    {"PAYMENT", "PAYMENT", Kind::Money, nullptr, nullptr, &TDetailLine::Payment},
    {"REP", "REP", Kind::Number, nullptr, &TDetailLine::Rep},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

}  // namespace

TInvoiceLinesModel::TInvoiceLinesModel(QObject* owner) : QAbstractTableModel(owner) {
    setObjectName("tmpItemDetails");
    // The question about a line changed on two workstations names its columns as the grid does.
    std::vector<rec::ShownColumn> captions;
    // The third field marks money columns, so the question shows them as amounts.
    for (const Column& c : kColumns)
        captions.push_back({c.column, c.caption, c.kind == Kind::Money});
    rec::showColumnsAs("DETAIL", std::move(captions));
}

void TInvoiceLinesModel::setLines(const std::vector<TDetailLine>& lines,
                                  const std::vector<int>& records) {
    beginResetModel();
    // Both copies start equal, so no row counts as edited right after a load.
    rows_ = loaded_ = lines;
    records_ = records;
    // Record numbers are padded with 0 or cut down to the line count, so record(row) is valid for
    // every row.
    records_.resize(rows_.size(), 0);
    endResetModel();
}

bool TInvoiceLinesModel::isMoney(int column) {
    return column >= 0 && column < kColumnCount && kColumns[column].kind == Kind::Money;
}

void TInvoiceLinesModel::cancelRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Copying back from loaded_ makes edited(row) false again, and the whole row repaints.
    rows_[row] = loaded_[row];
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

int TInvoiceLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TInvoiceLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TInvoiceLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Column& c = kColumns[index.column()];
    const TDetailLine& line = rows_[index.row()];
    // Money cells are right-aligned; other kinds return no alignment, so the view's default
    // applies.
    if (role == Qt::TextAlignmentRole)
        return c.kind == Kind::Money ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (c.kind) {
        case Kind::Date:
            return ui::fromAnsi(InVal(line.*c.date));
        case Kind::Number:
            return line.*c.number;
        case Kind::Money:
            // EditRole gives a plain two-decimal amount for editors to read; DisplayRole gives the
            // formatted money text.
            return ui::fromAnsi(
                role == Qt::EditRole
                    ? (line.*c.money).toString(2)
                    : billing::FormatMoney(billing::kMoneyEditFormat, line.*c.money));
    }
    return {};
}

QVariant TInvoiceLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return {};
    return QString(kColumns[section].caption);
}

Qt::ItemFlags TInvoiceLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TInvoiceLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) return false;
    const Column& c = kColumns[index.column()];
    TDetailLine& line = rows_[index.row()];
    const QString text = value.toString().trimmed();
    switch (c.kind) {
        case Kind::Date: {
            // An empty cell stores kUnsetLedgerDate. Text that is not a date refuses the edit and
            // keeps the old value. A typed date loses its time of day, so 45000.5 is stored as
            // 45000.
            TDateTime day = datadict::kUnsetLedgerDate;
            if (!text.isEmpty() && !dates::TryTypedDate(text.toStdString(), day)) return false;
            line.*c.date = std::floor(day);
            break;
        }
        case Kind::Number: {
            bool ok = false;
            // Empty or non-numeric text fails toInt, which refuses the edit.
            const int number = text.toInt(&ok);
            if (!ok) return false;
            line.*c.number = number;
            break;
        }
        case Kind::Money: {
            // The money box gives its amount; a text is read as the box reads one.
            double amount = 0;
            // The money box's double is taken as it is; any other value is read as text with
            // readAmount.
            if (value.typeId() == QMetaType::Double)
                amount = value.toDouble();
            else if (!readAmount(text, amount))
                return false;
            line.*c.money = Currency::fromDouble(amount);
            break;
        }
    }
    emit dataChanged(index, index);
    return true;
}

TInvoiceLinesDelegate::TInvoiceLinesDelegate(QObject* owner) : QStyledItemDelegate(owner) {
    // A closed editor leaves the list at once, even though its widget may still exist for a while.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* closed) {
        std::erase_if(editors_, [closed](const QPointer<QWidget>& e) { return e == closed; });
    });
}

QWidget* TInvoiceLinesDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    QWidget* editor = TInvoiceLinesModel::isMoney(index.column())
                          ? new TmsCurrencyEdit(parent)
                          : QStyledItemDelegate::createEditor(parent, option, index);
    // Editors already destroyed are pruned each time a new one is made, so the list keeps no dead
    // pointers.
    std::erase_if(editors_, [](const QPointer<QWidget>& e) { return e.isNull(); });
    editors_.push_back(editor);
    return editor;
}

std::vector<QWidget*> TInvoiceLinesDelegate::openEditors() const {
    std::vector<QWidget*> open;
    for (const QPointer<QWidget>& e : editors_)
        if (e && !e->isHidden()) open.push_back(e);
    return open;
}

void TInvoiceLinesDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* money = qobject_cast<TmsCurrencyEdit*>(editor)) {
        double amount = 0;
        (void)readAmount(index.data(Qt::EditRole).toString(), amount);
        money->setValue(amount);
        money->ShowValue();
        money->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TInvoiceLinesDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const {
    if (auto* money = qobject_cast<TmsCurrencyEdit*>(editor)) {
        // A text that holds no amount beeps and keeps the amount the box had.
        money->TextToValue(money->text());
        // Value() is a double, so setData takes its double branch rather than readAmount.
        model->setData(index, money->Value(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
