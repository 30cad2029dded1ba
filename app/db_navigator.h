#pragma once

#include <QWidget>

class QPushButton;
class TDataSource;

// A navigator bar over a data source: move to the first, prior, next and last record, insert,
// delete (after "Delete record?"), edit, post, cancel and refresh. Errors end in an error box.
class TDBNavigator : public QWidget {
    Q_OBJECT

  public:
    TDBNavigator(TDataSource& source, QWidget* owner = nullptr);

    QPushButton *nbFirst, *nbPrior, *nbNext, *nbLast, *nbInsert, *nbDelete, *nbEdit, *nbPost,
        *nbCancel, *nbRefresh;

  private:
    TDataSource& source_;
};
