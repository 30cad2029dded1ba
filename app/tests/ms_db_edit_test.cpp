/*
 * Tests the data-bound line edit and memo against a two-row in-memory orders table reached through
 * a data source. The shown text follows the current record, and typing puts the table in edit
 * state. Leaving the box or posting writes the field, cancelling shows the stored value again, and
 * closing the table clears the box and makes it read-only. A plain line edit on the same form
 * gives focus somewhere to go.
 */
#include "app/ms_db_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "platform/dataset/field.h"
#include "platform/dataset/tests/mem_table.h"
#include "support/qt_app.h"

namespace ms_db_edit_test {

namespace {

class DataAwareBoxes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { qtApp(); }

    // The table holds two rows: 1001 with FORD and 1002 with MAZDA.
    void SetUp() override {
        table = makeOrders({{1001, "FORD"}, {1002, "MAZDA"}});
        source = std::make_unique<TDataSource>(table.get());
        auto* layout = new QVBoxLayout(&form);
        edit = new TmsDBEdit(&form);
        memo = new TmsDBMemo(&form);
        other = new QLineEdit(&form);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(other)})
            layout->addWidget(w);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    std::unique_ptr<TMemDataSet> table;
    std::unique_ptr<TDataSource> source;
    QWidget form;
    TmsDBEdit* edit = nullptr;
    TmsDBMemo* memo = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(DataAwareBoxes, EditShowsAndWritesItsField) {
    // The box is read-only until it has both a source and a field, and again once the table is
    // closed.
    EXPECT_TRUE(edit->isReadOnly());  // not bound yet
    edit->setDataSource(source.get());
    edit->setDataField("NAME");
    EXPECT_EQ(edit->text(), "FORD");
    EXPECT_FALSE(edit->isReadOnly());
    table->Next();
    EXPECT_EQ(edit->text(), "MAZDA");

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "KIA");
    EXPECT_EQ(table->State(), dsEdit);
    other->setFocus();  // leaving writes the field
    EXPECT_EQ(table->FieldByName("NAME").AsString(), "KIA");
    table->Post();
    table->First();
    EXPECT_EQ(edit->text(), "FORD");
    table->Next();
    EXPECT_EQ(edit->text(), "KIA");

    // Typing then cancelling shows the stored value again.
    edit->setFocus();
    QTest::keyClicks(edit, "X");
    table->Cancel();
    EXPECT_EQ(edit->text(), "KIA");

    // A dataset that posts while the box still has the focus takes the typed text.
    QTest::keyClicks(edit, "Y");
    table->Post();
    EXPECT_EQ(table->FieldByName("NAME").AsString(), "KIAY");

    table->Close();
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(edit->isReadOnly());
}

TEST_F(DataAwareBoxes, MemoShowsAndWritesItsField) {
    table->Edit();
    table->FieldByName("NOTES").SetAsString("towed\r\nfrom Main St");
    table->Post();
    memo->setDataSource(source.get());
    // The field name is matched regardless of case. The stored CRLF shows as a plain newline and
    // is written back as CRLF, with é stored as byte 0xE9.
    memo->setDataField("notes");  // any letter case
    EXPECT_EQ(memo->toPlainText(), "towed\nfrom Main St");
    EXPECT_EQ(table->State(), dsBrowse);  // showing is no edit

    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QString(" ") + QChar(0xE9));  // table text is code page 1252
    other->setFocus();
    table->Post();
    EXPECT_EQ(table->FieldByName("NOTES").AsString(), "towed\r\nfrom Main St \xE9");
}

}  // namespace

}  // namespace ms_db_edit_test
