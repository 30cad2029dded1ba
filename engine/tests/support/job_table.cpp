/*
 * Writes the JOB test table with its compound index and reads back a dataset's ORDER values. An
 * exclusive handler appends the rows; then a CDX is created on that handler's index link and three
 * tags are added over the filled table.
 */
#include "support/job_table.h"

#include <gtest/gtest.h>

#include "platform/dataset/dataset.h"
#include "xb_cdx.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"

void MakeJobTable(const std::string& folder, const std::vector<JobRow>& rows) {
    const std::string path = folder + "/JOB.DBF";
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("ORDER", 'N', 6, 0);
    build.AddFieldDesc("HOLD", 'C', 2, 0);
    build.AddFieldDesc("CUSCODE", 'C', 6, 0);
    build.AddFieldDesc("SALE", 'D', 8, 0);
    build.AddFieldDesc("REQUEST", 'D', 8, 0);
    build.AddFieldDesc("REQNO", 'C', 8, 0);
    build.AddFieldDesc("LIEN", 'D', 8, 0);
    build.AddFieldDesc("FORM1", 'L', 1, 0);
    build.WriteNewTable();
    GSO_dBHandler t(path, false, true);
    for (const JobRow& r : rows) {
        t.BlankRecord();
        t.PutNumber("ORDER", r.order);
        t.PutText("HOLD", r.hold);
        t.PutText("CUSCODE", r.cuscode);
        // Dates are put raw, as "yyyymmdd" text or an empty string.
        t.PutRaw("SALE", r.sale);
        t.PutRaw("REQUEST", r.request);
        t.PutText("REQNO", r.reqno);
        t.PutRaw("LIEN", r.lien);
        t.PutLogical("FORM1", r.form1);
        t.AppendRecord();
    }
    // Tags made over the rows index them all.
    GSobjCDXFile cdx(t.IndexLink(), folder + "/JOB.CDX", true, true, false, true);
    // EXPECT rather than ASSERT, so a failed tag is reported and the remaining tags are still
    // built.
    EXPECT_TRUE(cdx.AddTag("JB", "STR(ORDER,6)", "", true, false));
    EXPECT_TRUE(cdx.AddTag("HOLD", "HOLD+CUSCODE", "", true, false));
    // The for-expression NOT FORM1 keeps only the rows whose FORM1 is false.
    EXPECT_TRUE(cdx.AddTag("OPEN", "STR(ORDER,6)", "NOT FORM1", true, false));
}

std::vector<int> VisibleOrders(TDataSet& ds) {
    std::vector<int> seen;
    // Walks from First until Eof and reads ORDER as an integer for each visible record.
    for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName("ORDER").AsInteger());
    return seen;
}
