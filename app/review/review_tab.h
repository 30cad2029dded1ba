#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <vector>

#include "data/row_changes.h"
#include "dmv/review_lamps.h"

class DataSetModel;
class KsrPartiesView;
class QLabel;
class QLineEdit;
class TDateBox;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class TDataSet;
class TKsr;
class TMyDataModule;

// The Review tab: an order's vehicle boxes beside the report text of its DMV record, the lamps
// that compare the two, the order's interested parties and the buttons that work on them. The
// tab builds and names its controls; the review handlers give them their work.
class TReviewTab : public QWidget {
    Q_OBJECT

  public:
    explicit TReviewTab(QWidget* owner = nullptr);
    ~TReviewTab() override;

    // The report area works on the run's data module and DMV record object, which exist only
    // once the window has started; the first call makes it.
    void attach(TMyDataModule& dm, TKsr& currentKsr);
    KsrPartiesView* reportView() const { return reportView_; }
    // Memo1, Memo2 and Memo3 of the report area; nullptr before attach.
    QWidget* memo(int n) const;
    void setReportText(const std::string& text);
    // Memo1's lines, joined by "\n".
    QString reportText() const;
    bool decodedViewShown() const;

    // Every lamp shows the green picture.
    void setLampsGreen();
    void setLamp(ReviewLamp lamp, LampColour colour);
    void setLamps(const LampColours& colours);
    // The colour a lamp shows.
    LampColour lampColour(ReviewLamp lamp) const;
    // The lamps in their fixed order (ReviewLamp).
    const std::vector<QLabel*>& lamps() const { return lamps_; }

    // The boxes the lamps compare.
    ReviewBoxes boxes() const;

    // Each text box saved in a column of `orders` takes no more characters than it holds.
    void limitToColumns(const TDataSet& orders);

    // The party grid shows the rows of `parties` (sorted by name); nullptr detaches it.
    void showParties(TDataSet* parties);
    // The physical record number of the grid's current row; 0 when it has none.
    int currentPartyRecNo() const;

    // The lamp pictures.
    QPixmap iGreen, iRed, iYellow;

    // The order's row as the boxes were filled with it: a save writes the boxes over this row,
    // and typing not saved stays on a refresh only while the row is still this one as stored.
    rec::LoadedRow ShownRow;
    // The user changed a box since the order was shown (or imported a VIN's data).
    bool UnsavedTyping = false;

    QLineEdit *dbOrder, *dbCusCode, *dbLienType, *dbControlNo, *dbVIN, *dbAuth, *dbYear, *dbMake,
        *dbModel, *dbLicNo, *dbState, *dbEngNo, *dbBody, *dbComments;
    TDateBox* dbExpDate;
    QToolButton *btnRvFirst, *btnRvPrior, *btnRvNext, *btnRVLast, *btnRVDelete, *btnRVCancel,
        *btnRVSave, *btnRVRerun, *btnRVFind, *btnRVPrint, *btnRVClose, *btnRelVINCheck, *BitBtn4,
        *BitBtn5;
    // The DMV-record navigator: First, Prior, Next, Last.
    QWidget* DBNavigator1;
    std::array<QToolButton*, 4> navigatorButtons;
    QTableView* dlgRevRPI;

  private:
    std::vector<QLabel*> lamps_;
    std::vector<LampColour> colours_;
    QWidget* reportArea_;
    QWidget* buttonBar_;
    KsrPartiesView* reportView_ = nullptr;
    DataSetModel* rliModel_;
    QSortFilterProxyModel* rliSorted_;
};
