/*
 * Smoke tests for the disk file wrapper. They create and write a file, then read it back at an
 * offset. They check that one object's byte-range lock nests and keeps a second object on the same
 * path locked out until fully released. They also check that an exclusive open is refused while a
 * shared one is live.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/testing/test_temp_folder.h"
#include "xb_disk.h"
#include "xb_error.h"

namespace disk_file_smoke_test {

namespace {

std::string tempFile(const char* name) {
    // The folder is made once, on the first call, and every later name is placed inside it.
    static const std::string dir = TestTempFolder("xbsmoke");
    return dir + "/" + name;
}

TEST(DiskFileSmoke, CreateWriteReadAndNestedLocks) {
    GSO_DiskFile f(tempFile("a.bin"), true, true);
    f.CreateNew();
    f.WriteAt(10, "hello", 5);
    char buf[8] = {};
    EXPECT_EQ(f.ReadAt(10, buf, 8), 5u);
    EXPECT_STREQ(buf, "hello");
    // The size counts the ten bytes before the write offset: 10 + 5 = 15.
    EXPECT_EQ(f.SizeOfFile(), 15u);

    GSO_DiskFile other(tempFile("a.bin"), true, true);
    other.OpenExisting();
    ASSERT_TRUE(f.LockRange(0xEFFFFFF0u, 1));
    // Locking the same range again nests, so the second object stays shut out until both releases
    // below have run.
    ASSERT_TRUE(f.LockRange(0xEFFFFFF0u, 1));
    EXPECT_FALSE(f.LockRange(5, 1));  // one range per object
    EXPECT_FALSE(other.LockRange(0xEFFFFFF0u, 1));
    f.ReleaseLock();
    EXPECT_FALSE(other.LockRange(0xEFFFFFF0u, 1));
    f.ReleaseLock();
    EXPECT_TRUE(other.LockRange(0xEFFFFFF0u, 1));
}

TEST(DiskFileSmoke, ExclusiveRefusedWhileSharedOpen) {
    GSO_DiskFile shared(tempFile("b.bin"), true, true);
    shared.CreateNew();
    GSO_DiskFile exclusive(tempFile("b.bin"), false, true);
    try {
        exclusive.OpenExisting();
        FAIL() << "exclusive open succeeded";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "Access denied to file " + shared.FileName());
    }
}

}  // namespace

}  // namespace disk_file_smoke_test
