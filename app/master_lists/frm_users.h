#pragma once

#include <QDialog>

#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset.h"

class QLineEdit;
class QPushButton;
class TDBNavigator;
class TXbDataSet;
class TmsDBEdit;

// "User Maintance": the users of USERS.DBF, edited through a navigator bar. The password box is
// masked and never filled from the table: a password typed there replaces the stored one when
// the row is posted, an empty box keeps it. ACCESS takes only the levels 0 to 10.
class TfrmUsers : public QDialog {
    Q_OBJECT

  public:
    TfrmUsers(QWidget* owner, TXbDataSet& users);
    ~TfrmUsers() override;

    TDataSource dsUsers;
    TDBNavigator* DBNavigator1;
    TmsDBEdit *edName, *edNumber, *edLogin, *edAccess;
    QLineEdit* edPassword;
    QPushButton* RzBitBtn1;

  private:
    void beforePost(TDataSet& ds);

    TXbDataSet& users_;
    TDataSetNotifyEvent previousBeforePost_, previousAfterScroll_, previousAfterPost_,
        previousAfterCancel_;
};

inline constexpr const char* kAccessRange = "Access must be a whole number from 0 to 10.";
