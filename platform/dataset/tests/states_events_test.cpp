/*
 * Tests the memory dataset's state machine and events. It covers the Before/After events each
 * operation fires and their order, the errors raised in the wrong state, and what failed edits and
 * posts leave behind. It also covers how OnNewRecord, OnCalcFields, OnFilterRecord and data links
 * see the dataset. EventLog hooks every event to a name recorder, and the tests drain it with take
 * after each step. FailingPosts throws from InternalEdit or InternalPost a set number of times.
 * After that it behaves like the plain memory table.
 */
#include <gtest/gtest.h>

#include "error_text.h"
#include "mem_table.h"
#include "platform/dataset/field_classes.h"

namespace states_events_test {

namespace {

// Records every event of a dataset by name.
struct EventLog {
    // Event names in firing order since the last take.
    std::vector<std::string> seen;
    void attach(TDataSet& ds) {
        // The handlers capture this, so the log must stay alive as long as the dataset can fire
        // events.
        auto on = [this](const char* name) {
            return [this, name](TDataSet&) { seen.push_back(name); };
        };
        ds.BeforeOpen = on("BeforeOpen");
        ds.AfterOpen = on("AfterOpen");
        ds.BeforeClose = on("BeforeClose");
        ds.AfterClose = on("AfterClose");
        ds.BeforeInsert = on("BeforeInsert");
        ds.AfterInsert = on("AfterInsert");
        ds.BeforeEdit = on("BeforeEdit");
        ds.AfterEdit = on("AfterEdit");
        ds.BeforePost = on("BeforePost");
        ds.AfterPost = on("AfterPost");
        ds.BeforeCancel = on("BeforeCancel");
        ds.AfterCancel = on("AfterCancel");
        ds.BeforeDelete = on("BeforeDelete");
        ds.AfterDelete = on("AfterDelete");
        ds.BeforeScroll = on("BeforeScroll");
        ds.AfterScroll = on("AfterScroll");
        ds.OnNewRecord = on("OnNewRecord");
    }
    // take empties the log, so each check sees only the events of one step.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

using Names = std::vector<std::string>;

// A memory table whose edits and posts fail a given number of times, as a record or index
// lock held elsewhere would.
class FailingPosts : public TMemDataSet {
  public:
    // failures is the number of posts still to fail, and editFailures the number of edits. Each
    // throw uses one up.
    int failures = 0;
    int editFailures = 0;

  protected:
    void InternalEdit() override {
        if (editFailures > 0) {
            --editFailures;
            throw EDatabaseError("Record is locked by another user");
        }
    }
    // The throw comes before the base post, so a failed attempt writes nothing to the row.
    void InternalPost() override {
        if (failures > 0) {
            --failures;
            throw Exception("Could not lock indexes for Table T");
        }
        TMemDataSet::InternalPost();
    }
};
}  // namespace

// Append and Insert also fire the scroll events, because they move to the new row. Cancelling an
// insert scrolls back, but cancelling an edit does not. Close drops rows 1 and 2, 5 is deleted,
// and only 6 remains.
TEST(StatesEvents, EachOperationRunsItsEventsInOrder) {
    EventLog log;  // outlives the dataset, whose close it hears
    auto ds = makeOrders({{1, "A"}, {2, "B"}});
    log.attach(*ds);
    struct Step {
        std::function<void()> run;
        Names events;
        TDataSetState state;
    } steps[] = {
        {[&] { ds->Close(); }, {"BeforeClose", "AfterClose"}, dsInactive},
        {[&] { ds->Open(); }, {"BeforeOpen", "AfterOpen"}, dsBrowse},  // empty: no scroll
        {[&] { ds->Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"},
         dsInsert},
        {[&] { ds->FieldByName("ORDER").SetAsInteger(5); }, {}, dsInsert},
        {[&] { ds->Post(); }, {"BeforePost", "AfterPost"}, dsBrowse},
        {[&] { ds->Edit(); }, {"BeforeEdit", "AfterEdit"}, dsEdit},
        {[&] { ds->Cancel(); }, {"BeforeCancel", "AfterCancel"}, dsBrowse},
        {[&] { ds->Insert(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"},
         dsInsert},
        {[&] { ds->Cancel(); },
         {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"},
         dsBrowse},
        {[&] { ds->Next(); }, {"BeforeScroll", "AfterScroll"}, dsBrowse},
        {[&] { ds->Delete(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"},
         dsBrowse},
        // Moving while editing posts a changed record first...
        {[&] {
             ds->Append();
             ds->FieldByName("ORDER").SetAsInteger(6);
             // Dropping the events of Append and the field change leaves only those caused by
             // First.
             log.take();
             ds->First();
         },
         {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"},
         dsBrowse},
        // ...and cancels an unchanged one.
        {[&] {
             ds->Edit();
             log.take();
             ds->Next();
         },
         {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"},
         dsBrowse},
    };
    // i only labels failing steps in the messages.
    int i = 0;
    for (auto& step : steps) {
        step.run();
        EXPECT_EQ(log.take(), step.events) << "step " << i;
        EXPECT_EQ(ds->State(), step.state) << "step " << i;
        ++i;
    }
    EXPECT_EQ(walkOrders(*ds), (std::vector<int>{6}));
}

TEST(StatesEvents, WrongStateOperationsFailWithThePlatformMessages) {
    auto ds = makeOrders({{1, "A"}});
    const std::string notEditing = "Dataset not in edit or insert mode";
    // Setting a field or posting outside edit or insert mode fails with one shared message, and
    // the value stays A.
    EXPECT_EQ(ErrorText([&] { ds->FieldByName("NAME").SetAsString("X"); }), notEditing);
    EXPECT_EQ(ErrorText([&] { ds->FieldByName("NOTES").SetAsString("X"); }), notEditing);
    EXPECT_EQ(ErrorText([&] { ds->Post(); }), notEditing);
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "A");

    // A read-only field fails only once the dataset is editing, and it raises its own message.
    ds->FieldByName("NAME").SetReadOnly(true);
    ds->Edit();
    EXPECT_EQ(ErrorText([&] { ds->FieldByName("NAME").SetAsString("X"); }),
              "Field 'NAME' cannot be modified");
    ds->Cancel();

    ds->SetReadOnly(true);
    // A read-only dataset refuses Edit, Append and Delete, and stays in dsBrowse.
    EXPECT_EQ(ErrorText([&] { ds->Edit(); }), "Cannot modify a read-only dataset");
    EXPECT_EQ(ErrorText([&] { ds->Append(); }), "Cannot modify a read-only dataset");
    EXPECT_EQ(ErrorText([&] { ds->Delete(); }), "Cannot modify a read-only dataset");
    EXPECT_EQ(ds->State(), dsBrowse);

    ds->Close();
    EXPECT_EQ(ErrorText([&] { ds->Next(); }), "Cannot perform this operation on a closed dataset");
    ds->Open();
    // Fields can be added only while the dataset is closed.
    EXPECT_EQ(ErrorText([&] { ds->AddField(std::make_unique<TStringField>(1)); }),
              "Cannot perform this operation on an open dataset");
}

TEST(StatesEvents, AFailedPostKeepsTheEditAndWritesNothing) {
    FailingPosts ds;
    ds.FieldDefs().Add("ORDER", ftInteger);
    ds.FieldDefs().Add("NAME", ftString, 10);
    ds.Open();
    ds.AppendRecord({Variant(1), Variant("A")});

    ds.editFailures = 1;
    // With no OnEditError, the failure propagates and the state stays dsBrowse. With a handler
    // that answers daRetry, InternalEdit runs again, and this time it succeeds.
    EXPECT_EQ(ErrorText([&] { ds.Edit(); }), "Record is locked by another user");
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.editFailures = 1;
    ds.OnEditError = [](TDataSet&, const std::exception&, TDataAction& action) {
        action = daRetry;
    };
    ds.Edit();
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Cancel();

    ds.failures = 1;
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("B");
    // A failed post keeps dsEdit and the typed B. Cancel then shows A, so the row itself was never
    // changed.
    EXPECT_EQ(ErrorText([&] { ds.Post(); }), "Could not lock indexes for Table T");
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "B");  // the value entered stays
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "A");  // and the row was not touched

    // OnPostError decides: retry until it works, or abort quietly.
    int calls = 0;
    ds.OnPostError = [&](TDataSet&, const std::exception& e, TDataAction& action) {
        EXPECT_STREQ(e.what(), "Could not lock indexes for Table T");
        // The two failures get daRetry at calls 1 and 2, the third attempt posts, and calls ends
        // at 2.
        action = ++calls < 3 ? daRetry : daAbort;
    };
    ds.failures = 2;
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("C");
    ds.Post();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "C");

    // With calls at 2, the first failure makes ++calls equal 3. The handler answers daAbort, so
    // Post throws EAbort and the record stays in dsEdit.
    calls = 2;
    ds.failures = 1;
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("D");
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), dsEdit);

    // A BeforePost that refuses stops the post the same way.
    ds.BeforePost = [](TDataSet&) { throw EDatabaseError("refused"); };
    // The refusal propagates and keeps dsEdit. After Cancel the table still holds one row, with C,
    // the last value that posted.
    EXPECT_EQ(ErrorText([&] { ds.Post(); }), "refused");
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Cancel();
    EXPECT_EQ(walkOrders(ds), (std::vector<int>{1}));
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "C");
}

// When OnNewRecord throws, Append passes the error on, returns to dsBrowse and adds no row.
TEST(StatesEvents, OnNewRecordFillsDefaultsAndAFailingOneLeavesNoRecord) {
    auto ds = makeOrders({{1, "A"}});
    ds->OnNewRecord = [](TDataSet& d) { d.FieldByName("NAME").SetAsString("NEW"); };
    ds->Append();
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "NEW");
    EXPECT_FALSE(ds->Modified());  // defaults alone do not count as a change
    ds->FieldByName("ORDER").SetAsInteger(2);
    ds->Post();
    ds->OnNewRecord = [](TDataSet&) { throw EDatabaseError("no"); };
    EXPECT_THROW(ds->Append(), EDatabaseError);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(walkOrders(*ds), (std::vector<int>{1, 2}));
}

TEST(StatesEvents, CalculatedFieldsFollowTheRecordAndItsEdits) {
    TMemDataSet ds;
    auto order = std::make_unique<TIntegerField>();
    order->SetFieldName("ORDER");
    ds.AddField(std::move(order));
    auto amount = std::make_unique<TCurrencyField>();
    amount->SetFieldName("AMOUNT");
    ds.AddField(std::move(amount));
    auto twice = std::make_unique<TCurrencyField>();
    twice->SetFieldName("TWICE");
    // TWICE holds no stored data. OnCalcFields fills it in dsCalcFields from AMOUNT: 5 and 7 give
    // 10 and 14.
    twice->SetFieldKind(fkCalculated);
    ds.AddField(std::move(twice));
    int runs = 0;
    ds.OnCalcFields = [&](TDataSet& d) {
        ++runs;
        EXPECT_EQ(d.State(), dsCalcFields);
        d.FieldByName("TWICE").SetAsCurrency(d.FieldByName("AMOUNT").AsCurrency() * 2);
    };
    ds.Open();
    ds.AppendRecord({Variant(1), Variant(Currency::fromInt(5))});
    ds.AppendRecord({Variant(2), Variant(Currency::fromInt(7))});
    ds.First();
    EXPECT_EQ(ds.FieldByName("TWICE").AsCurrency(), Currency::fromInt(10));
    ds.Next();
    EXPECT_EQ(ds.FieldByName("TWICE").AsCurrency(), Currency::fromInt(14));
    ds.Edit();
    ds.FieldByName("AMOUNT").SetAsCurrency(Currency::fromInt(1));
    // Setting AMOUNT to 1 during the edit recomputes TWICE to 2 before the post.
    EXPECT_EQ(ds.FieldByName("TWICE").AsCurrency(), Currency::fromInt(2));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("TWICE").AsCurrency(), Currency::fromInt(2));
    EXPECT_GT(runs, 0);
}

TEST(StatesEvents, OnFilterRecordHidesRowsFromEveryMove) {
    auto ds = makeOrders({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
    // Keeps only even ORDER values, but has no effect until SetFiltered(true). After that,
    // RecordCount, RecNo and Locate see only rows 2 and 4.
    ds->OnFilterRecord = [](TDataSet& d, bool& accept) {
        EXPECT_EQ(d.State(), dsFilter);
        accept = d.FieldByName("ORDER").AsInteger() % 2 == 0;
    };
    EXPECT_EQ(walkOrders(*ds), (std::vector<int>{1, 2, 3, 4}));  // not Filtered yet
    ds->SetFiltered(true);
    EXPECT_EQ(walkOrders(*ds), (std::vector<int>{2, 4}));
    EXPECT_EQ(ds->RecordCount(), 2);
    ds->Last();
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Prior();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 2);
    EXPECT_FALSE(ds->Locate("ORDER", Variant(3), 0));
    // A record edited out of the filter goes; the dataset stands on the next visible one.
    ds->Edit();
    ds->FieldByName("ORDER").SetAsInteger(5);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 4);
    ds->SetFiltered(false);
    EXPECT_EQ(walkOrders(*ds), (std::vector<int>{1, 5, 3, 4}));
    // Only OnFilterRecord filtering exists, so a filter expression throws.
    EXPECT_THROW(ds->SetFilter("ORDER > 1"), EDatabaseError);  // no expression language here
}

namespace {
// A data link that shows a window of records, like a grid, and counts what it hears.
class GridLink : public TDataLink {
  public:
    // These count the calls of DataSetChanged, DataSetScrolled and EditingChanged.
    int changes = 0, scrolls = 0, states = 0;

  protected:
    void DataSetChanged() override { ++changes; }
    void DataSetScrolled(int) override { ++scrolls; }
    void EditingChanged() override { ++states; }
};
}  // namespace

TEST(StatesEvents, DataLinksSeeTheirWindowAndDisabledControlsHearNothing) {
    auto ds = makeOrders({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}});
    TDataSource source(ds.get());
    GridLink grid;
    // A buffer count of 3 gives a three-record window. ActiveRecord is the current row's index in
    // it. Moving down pins the current row at index 2 once the window is full, and moving up pins
    // it at 0. At row 1, a further -1 changes nothing.
    grid.SetBufferCount(3);
    grid.SetDataSource(&source);
    ASSERT_TRUE(grid.Active());
    ds->First();
    EXPECT_EQ(grid.RecordCount(), 3);
    // (current order, the link's active record) after each move.
    struct Move {
        int distance;
        int order, active;
    } moves[] = {{1, 2, 1},  {1, 3, 2},  {1, 4, 2},  {1, 5, 2}, {-1, 4, 1},
                 {-1, 3, 0}, {-1, 2, 0}, {-1, 1, 0}, {-1, 1, 0}};
    for (const auto& m : moves) {
        ds->MoveBy(m.distance);
        EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), m.order);
        EXPECT_EQ(grid.ActiveRecord(), m.active) << m.order;
    }
    ds->Last();
    EXPECT_EQ(grid.ActiveRecord(), 2);
    EXPECT_EQ(grid.RecordCount(), 3);
    // Inserting inside the window keeps every record where it belongs.
    ds->Prior();
    ds->Insert();
    ds->FieldByName("ORDER").SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(walkOrders(*ds), (std::vector<int>{1, 2, 3, 9, 4, 5}));

    int heard = 0;
    source.OnDataChange = [&](TDataSource&, TField*) { ++heard; };
    // DisableControls nests, so only the matching last EnableControls notifies. It sends a single
    // data change for all the moves made meanwhile.
    ds->DisableControls();
    ds->DisableControls();
    walkOrders(*ds);
    ds->EnableControls();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(ds->ControlsDisabled());
    ds->EnableControls();
    EXPECT_EQ(heard, 1);  // one change for everything missed

    grid.states = 0;
    ds->Edit();
    EXPECT_TRUE(grid.Editing());
    ds->Cancel();
    EXPECT_FALSE(grid.Editing());
    // Edit and Cancel each fire one EditingChanged.
    EXPECT_EQ(grid.states, 2);
    ds->Close();
    EXPECT_FALSE(grid.Active());
    EXPECT_EQ(source.State(), dsInactive);
}

}  // namespace states_events_test
