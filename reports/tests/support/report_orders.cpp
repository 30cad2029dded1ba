/*
 * Test helpers that prepare order data for the report tests: they mark the kit's orders aside, add
 * orders with chosen columns, and overwrite raw bytes of a table file. setAsideKitOrders changes
 * only the rows present when it runs, so orders added later by addReportOrder keep their own hold.
 */
#include "support/report_orders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/data_module.h"
#include "xb_dataset.h"

void setAsideKitOrders(DocumentKit& kit) {
    TXbDataSet& orders = kit.data->tbOrders;
    for (orders.First(); !orders.Eof(); orders.Next()) {
        orders.Edit();
        orders.FieldByName("HOLD").SetAsString("CB");
        orders.Post();
    }
}

int addReportOrder(DocumentKit& kit, int order, const std::string& customer,
                   const std::string& hold, const RowValues& more) {
    RowValues values = {{"ORDER", std::to_string(order)}, {"CUSTOMER", customer}, {"HOLD", hold}};
    values.insert(values.end(), more.begin(), more.end());
    return kit.addRow("tbOrders", values);
}

void damageColumn(const std::string& file, int recNo, const std::string& column,
                  const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0) << file;
    unsigned char header[32];
    ASSERT_EQ(::pread(fd, header, 32, 0), 32);
    // The table header stores the header length at bytes 8–9 and the record length at bytes 10–11,
    // low byte first.
    const int headerLength = header[8] | header[9] << 8;
    const int recordLength = header[10] | header[11] << 8;
    int offset = 1;  // after the deletion flag
    bool found = false;
    for (int at = 32; at + 32 <= headerLength && !found; at += 32) {
        unsigned char field[32];
        ASSERT_EQ(::pread(fd, field, 32, at), 32);
        if (field[0] == 0x0D) break;
        if (column == reinterpret_cast<const char*>(field))
            found = true;
        else
            offset += field[16];
    }
    ASSERT_TRUE(found) << column;
    // Each field descriptor is 32 bytes long and starts at 32, a 0x0D byte ends the list, and byte
    // 16 gives the width. For example, with a header of 129 and records of 21 bytes, record 3 of a
    // column after a 10-wide one starts at 129 + 2*21 + 11 = 182.
    const off_t where = headerLength + static_cast<off_t>(recNo - 1) * recordLength + offset;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), where), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}
