/*
 * Checks how drive letters are laid over host directories, how host failures become error numbers,
 * and how today's date is chosen. The drive tests build a scratch tree, move the process into it
 * and then construct a Disk, which takes its starting drive and directory from where the process
 * stands. After directory changes they compare the Disk's own text with the expected path, and
 * often the process's real directory too. Settings come from a fixed environment, so the tester's
 * own variables play no part.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/disk.h"
#include "platform/host_clock.h"
#include "support/raised.h"
#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::CwdGuard;
using testing::host_cwd;
using testing::error_of;
using testing::ScratchDir;

// error_of gives kOk when the action returns normally, and kNoError when it is broken off without
// an error to report; other results are error numbers.
constexpr int kNoError = Restart::kNoError;
constexpr int kOk = testing::kReturned;

// A tree with two nested drives: A: is the tree, B: its "data" folder.
class DiskTest : public ::testing::Test {
protected:
    // Names are chosen for the cases below: Archive has a capital to test matching without case,
    // abc begins like the unrelated mapping ab, and afile is a file where a directory is wanted.
    DiskTest() {
        tree.make_dir("data/reports/q1");
        tree.make_dir("data/Archive");
        tree.make_dir("other");
        tree.make_dir("abc");
        tree.make_dir("p");
        tree.write_file("data/afile", "x");
    }
    Environment env(std::map<std::string, std::string> extra = {}) const {
        std::map<std::string, std::string> vars{
            {"ZEL_DRIVE_A", tree.root()}, {"ZEL_DRIVE_B", tree.path("data")}, {"ZEL_DRIVE_P", tree.path("p")}};
        // Assignment lets an extra setting replace one of the standard mappings as well as add a
        // new one.
        for (auto& [k, v] : extra) vars[k] = v;
        return fixed_environment(vars);
    }
    Disk disk_in(const std::string& rel, std::map<std::string, std::string> extra = {}) {
        // The move has to come before the Disk is constructed, since the constructor reads the
        // process's directory. EXPECT is used because ASSERT cannot appear in a function that
        // returns a value.
        EXPECT_EQ(chdir(tree.path(rel).c_str()), 0);
        return Disk(env(std::move(extra)));
    }

    // Declared before tree, so it is constructed first and destroyed last, with every chdir of a
    // test in between.
    CwdGuard cwd_guard;
    ScratchDir tree;
};

// The folder data/reports/q1 lies under both A: and B:. B: wins because its host path is the
// longer one, and the text is then relative to it.
TEST_F(DiskTest, CurrentDriveIsTheLongestMatchingMapping) {
    struct Case {
        const char* cwd;
        const char* text;
    } cases[] = {
        {"", "A:\\"},
        {"other", "A:\\other"},
        {"data", "B:\\"},
        {"data/reports/q1", "B:\\reports\\q1"},
    };
    for (const Case& c : cases) {
        Disk disk = disk_in(c.cwd);
        EXPECT_EQ(disk.current_directory_text(), c.text) << c.cwd;
    }
}

TEST_F(DiskTest, AMappingHoldsOnlyWholePathComponents) {
    ASSERT_EQ(chdir(tree.path("abc").c_str()), 0);
    // The path of abc begins with the characters of ab but is not inside it, so D: must not claim
    // it.
    Disk disk(fixed_environment({{"ZEL_DRIVE_D", tree.path("ab")}}));
    EXPECT_EQ(disk.current_drive(), 'C');  // the host root, which holds everything
    // Where the scratch directory lies varies from host to host, so only the start of the text and
    // the folder's name are checked.
    EXPECT_EQ(disk.current_directory_text().substr(0, 3), "C:\\");
    EXPECT_NE(disk.current_directory_text().find("\\abc"), std::string::npos);
}

TEST_F(DiskTest, WithCMappedElsewhereAProcessOutsideEveryDriveIsAtTheRootOfC) {
    ASSERT_EQ(chdir(tree.path("other").c_str()), 0);
    // Here C: no longer stands for the host root, so no drive holds the process's directory, and
    // C: starts at its mapped folder, data.
    Disk disk(fixed_environment({{"ZEL_DRIVE_C", tree.path("data")}}));
    EXPECT_EQ(disk.current_directory_text(), "C:\\");
    EXPECT_EQ(disk.host_directory('C'), tree.path("data"));
}

TEST_F(DiskTest, ARemovedCurrentDirectoryStartsAtTheRootOfC) {
    tree.make_dir("gone");
    ASSERT_EQ(chdir(tree.path("gone").c_str()), 0);
    // The process still stands in the removed directory, so the host can no longer give a path for
    // it.
    ASSERT_EQ(rmdir(tree.path("gone").c_str()), 0);
    Disk disk(env());
    EXPECT_EQ(disk.current_drive(), 'C');
    EXPECT_EQ(disk.current_directory_text(), "C:\\");
}

TEST_F(DiskTest, ChangeDirectoryResolvesWithinTheDrive) {
    // Each row starts from a fresh Disk. In the rows that fail, the result and host columns repeat
    // the starting place.
    struct Case {
        const char* start;  // relative to the tree
        const char* text;
        int error;          // kOk when it works
        const char* result; // current directory text afterwards
        const char* host;   // host directory afterwards (relative to the tree)
    } cases[] = {
        {"data", "reports", kOk, "B:\\reports", "data/reports"},
        {"data", "reports\\q1", kOk, "B:\\reports\\q1", "data/reports/q1"},
        {"data", "reports/q1", kOk, "B:\\reports\\q1", "data/reports/q1"},
        {"data", "REPORTS\\Q1", kOk, "B:\\reports\\q1", "data/reports/q1"},   // case does not matter
        {"data", "archive", kOk, "B:\\Archive", "data/Archive"},
        {"data/reports/q1", "..", kOk, "B:\\reports", "data/reports"},
        {"data/reports/q1", "\\", kOk, "B:\\", "data"},
        {"data/reports/q1", "/Archive", kOk, "B:\\Archive", "data/Archive"},
        {"data/reports", ".\\q1\\.", kOk, "B:\\reports\\q1", "data/reports/q1"},
        {"data/reports", "q1\\..\\..", kOk, "B:\\", "data"},
        {"data", "a:other", kOk, "A:\\other", "other"},
        {"data", "A:\\data\\reports", kOk, "A:\\data\\reports", "data/reports"},
        {"data", "p:", kOk, "P:\\", "p"},
        // errors leave everything as it was
        {"data", "..", 45, "B:\\", "data"},
        {"data/reports", "..\\..\\..", 45, "B:\\reports", "data/reports"},
        {"data/reports", "\\..\\data", 45, "B:\\reports", "data/reports"},
        {"data", "nothere", 45, "B:\\", "data"},
        {"data", "afile", 45, "B:\\", "data"},
        {"data", "reports\\nothere", 45, "B:\\", "data"},
        {"data", "q:\\", 13, "B:\\", "data"},
        {"data", "1:", 13, "B:\\", "data"},
        {"data", "e:\\", 33, "B:\\", "data"},  // not mapped
    };
    // Traced for q1\..\.. from B:\reports: down to B:\reports\q1, back to B:\reports, then B:\.
    // One more step up gives 45 even though the host has a parent directory there, and \..\data is
    // refused although it would lead back to the same folder. Naming A: keeps A: in the text, even
    // for a folder that B: also holds. Q: and 1: give 13, while E:, a drive letter without a
    // mapping, gives 33.
    for (const Case& c : cases) {
        Disk disk = disk_in(c.start);
        EXPECT_EQ(error_of([&] { disk.change_directory(c.text); }), c.error) << c.text;
        EXPECT_EQ(disk.current_directory_text(), c.result) << c.text;
        // The process itself must have moved too, or, after an error, must have stayed where it
        // was.
        EXPECT_EQ(host_cwd(), tree.path(c.host)) << c.text;
    }
}

TEST_F(DiskTest, EachDriveKeepsItsOwnCurrentDirectory) {
    Disk disk = disk_in("data/reports");
    disk.change_directory("a:other");
    EXPECT_EQ(disk.directory_text('B'), "B:\\reports");
    EXPECT_EQ(disk.host_directory('B'), tree.path("data/reports"));
    // A drive letter alone goes to the directory that drive was left in, not to its root.
    disk.change_directory("b:");
    EXPECT_EQ(disk.current_directory_text(), "B:\\reports");
    disk.change_directory("q1");  // relative to B's own directory
    EXPECT_EQ(disk.current_directory_text(), "B:\\reports\\q1");
    EXPECT_EQ(disk.directory_text('A'), "A:\\other");
}

TEST_F(DiskTest, DriveNotReadyIsSilentWhileTheFlagIsSet) {
    // The folder gone is not created in this test, so F: is mapped but has no root, while G: has
    // no mapping. Both count as not ready.
    Disk disk = disk_in("data", {{"ZEL_DRIVE_F", tree.path("gone")}});
    EXPECT_EQ(error_of([&] { disk.change_directory("f:"); }), 33);     // root missing
    EXPECT_EQ(error_of([&] { (void)disk.host_directory('G'); }), 33);  // not mapped
    {
        // The flag lasts as long as this object; the check after the block shows that it is
        // cleared again.
        SilentNotReady silent(disk);
        EXPECT_EQ(error_of([&] { disk.change_directory("g:\\"); }), kNoError);
        EXPECT_EQ(error_of([&] { disk.change_directory("nothere"); }), 45);  // other errors still speak
    }
    EXPECT_FALSE(disk.silent_not_ready());
    EXPECT_EQ(disk.current_directory_text(), "B:\\");
}

TEST_F(DiskTest, LaunchDirectoryIsReturnedTo) {
    Disk disk = disk_in("data/reports");
    disk.record_launch_directory();
    // The move goes to another drive, so returning has to restore the drive as well as the
    // directory.
    disk.change_directory("a:\\other");
    EXPECT_EQ(disk.launch_directory_text(), "B:\\reports");
    disk.return_to_launch_directory();
    EXPECT_EQ(disk.current_directory_text(), "B:\\reports");
    EXPECT_EQ(host_cwd(), tree.path("data/reports"));
}

TEST_F(DiskTest, FreeSpaceIsReported) {
    Disk disk = disk_in("data");
    EXPECT_GT(disk.disk_free_bytes(), 0u);
}

TEST(DiskFaults, ErrnoValuesMapOntoTheCriticalErrors) {
    // The same errno can mean different faults: EACCES is write protection (32) when writing but a
    // general disk error (34) when reading, and ENOSPC is a full disk (7) only when writing.
    struct Case {
        int err;
        bool writing;
        DiskFault fault;
        int error;
    } cases[] = {
        {ENXIO, false, DiskFault::NotADisk, 31},
        {ENOTDIR, false, DiskFault::NotADisk, 31},
        {ENODEV, true, DiskFault::NotADisk, 31},
        {EROFS, true, DiskFault::WriteProtected, 32},
        {EACCES, true, DiskFault::WriteProtected, 32},
        {EPERM, true, DiskFault::WriteProtected, 32},
        {EACCES, false, DiskFault::DiskError, 34},
        {ENOMEDIUM, false, DiskFault::NotReady, 33},
        {ESTALE, true, DiskFault::NotReady, 33},
        {ETIMEDOUT, false, DiskFault::NotReady, 33},
        {ENOSPC, true, DiskFault::DiskFull, 7},
        {EDQUOT, true, DiskFault::DiskFull, 7},
        {ENOSPC, false, DiskFault::DiskError, 34},
        {EIO, false, DiskFault::DiskError, 34},
        {EIO, true, DiskFault::DiskError, 34},
    };
    // No drive is needed, because critical_error is handed the errno directly.
    Disk disk(fixed_environment({}));
    for (const Case& c : cases) {
        EXPECT_EQ(classify_host_failure(c.err, c.writing), c.fault) << c.err << " " << c.writing;
        EXPECT_EQ(error_of([&] { disk.critical_error(c.err, c.writing); }), c.error) << c.err;
    }
    // Silence covers only a drive that is not ready; EIO is still reported as 34.
    disk.set_silent_not_ready(true);
    EXPECT_EQ(error_of([&] { disk.critical_error(ENOMEDIUM, false); }), kNoError);
    EXPECT_EQ(error_of([&] { disk.critical_error(EIO, false); }), 34);
}

TEST(HostClock, TodayComesFromZelTodayWhenItIsAValidDate) {
    EXPECT_EQ(today(fixed_environment({{"ZEL_TODAY", "1985-07-04"}})), (CalendarDate{1985, 7, 4}));
    // 2000 is divisible by 400 and so has a 29 February; 1900, among the bad dates below, is not.
    EXPECT_EQ(today(fixed_environment({{"ZEL_TODAY", "2000-02-29"}})), (CalendarDate{2000, 2, 29}));

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm structure counts years from 1900 and months from 0, so 85 and 6 would mean July 1985.
    const CalendarDate host{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    // An impossible date, or one without a four-digit year and two-digit month, is ignored and the
    // host's local date used, just as when the variable is not set.
    for (const char* bad : {"1900-02-29", "2024-13-01", "2024-1-01", "24-01-01", "2024-01-32", "soon"})
        EXPECT_EQ(today(fixed_environment({{"ZEL_TODAY", bad}})), host) << bad;  // midnight races aside
    EXPECT_EQ(today(fixed_environment({})), host);
}

}  // namespace
}  // namespace zel
