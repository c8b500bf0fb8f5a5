/*
 * Checks OpenFile, which reads, creates and deletes disk files by DiskName and raises numbered
 * errors. What is written to a created file is kept by file_finish or file_close, while abandoning
 * it, destroying it or a failed write leaves the folder as it was. The tests work in one folder
 * that is drive A:, and host failures come from faulty_write and faulty_fsync, which follow the
 * shared g_fault. The LineReading tests cover text lines, and the last test passes records through
 * the same object.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_access.h"
#include "files/record_reader.h"
#include "platform/disk.h"
#include "support/raised.h"
#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::CwdGuard;
using testing::error_of;
using testing::ScratchDir;

constexpr int kOk = testing::kReturned;

// Host write calls that fail once a given number of bytes has gone out.
struct WriteFault {
    std::size_t allowed = 0;  // bytes written before the failure
    int write_errno = 0;      // 0: writes never fail
    int fsync_errno = 0;      // 0: fsync works
};
// Global because plain functions with the signatures of write and fsync have nowhere else to take
// their fault from. It outlives a test, so the fixture's constructor clears it.
WriteFault g_fault;

// With a fault set, writes what is left of allowed and then fails. If allowed is 100, a request
// for 500 bytes puts out 100 and returns 100, and the next call returns -1 with errno set, so the
// caller meets a short write before the error. While write_errno is 0, allowed is ignored.
ssize_t faulty_write(int fd, const void* buf, size_t n) {
    if (g_fault.write_errno) {
        if (g_fault.allowed == 0) {
            errno = g_fault.write_errno;
            return -1;
        }
        n = std::min(n, g_fault.allowed);
        g_fault.allowed -= n;
    }
    return ::write(fd, buf, n);
}
int faulty_fsync(int fd) {
    if (g_fault.fsync_errno) {
        errno = g_fault.fsync_errno;
        return -1;
    }
    return ::fsync(fd);
}

// A tree with one folder, made current before the disk is built on it.
struct FolderA {
    FolderA() {
        tree.make_dir("a");
        EXPECT_EQ(chdir(tree.path("a").c_str()), 0);
    }
    CwdGuard cwd_guard;
    ScratchDir tree;
};

// FolderA is a base class because bases are built before members: the folder has to be there and
// current when disk's initialiser runs.
class OpenFileTest : public FolderA, public ::testing::Test {
protected:
    OpenFileTest() { g_fault = {}; }
    DiskName name(const char* typed, FileKind kind = FileKind::Worksheet) {
        return parse_disk_name(typed, kind, 'A');
    }
    // The directory's names other than the ones a test put there on purpose.
    std::vector<std::string> files() const { return tree.names("a"); }

    Disk disk{fixed_environment({{"ZEL_DRIVE_A", tree.path("a")}})};
};

TEST_F(OpenFileTest, FinishEndsTheFileWithAnEndMarkAndZerosToAWholeBlock) {
    // file_size is the data plus one end mark, rounded up to a multiple of 128. So 127 bytes still
    // fit one block, 128 need a second one for the mark, and 16384 + 1 takes 129 blocks, which is
    // 16512.
    struct Case {
        std::size_t data;
        std::size_t file_size;
    } cases[] = {{0, 128}, {1, 128}, {126, 128}, {127, 128}, {128, 256}, {300, 384}, {16384, 16512}, {16383, 16384}};
    for (const Case& c : cases) {
        OpenFile file(disk);
        file.file_create(name("blocks"));
        EXPECT_TRUE(file.is_open());
        std::string data(c.data, 'x');
        // The letters repeat after 26, which divides neither 128 nor 16384, so a block lost or
        // written twice shifts the pattern and fails the comparison.
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
        file.file_write_bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        file.file_finish();
        EXPECT_FALSE(file.is_open());
        const std::string on_disk = tree.read_file("a/BLOCKS.WKS");
        ASSERT_EQ(on_disk.size(), c.file_size) << c.data;
        EXPECT_EQ(on_disk.substr(0, c.data), data);
        EXPECT_EQ(on_disk[c.data], '\x1A');
        EXPECT_EQ(on_disk.find_first_not_of('\0', c.data + 1), std::string::npos);
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"BLOCKS.WKS"}));
}

TEST_F(OpenFileTest, CloseOfACreatedFileKeepsWhatWasWrittenWithoutPadding) {
    OpenFile file(disk);
    file.file_create(name("plain", FileKind::Print));
    file.file_write_bytes(reinterpret_cast<const std::uint8_t*>("hello\r\n"), 7);
    // Unlike file_finish this adds no end mark, and unlike file_abandon it keeps the file.
    file.file_close();
    EXPECT_EQ(tree.read_file("a/PLAIN.PRN"), "hello\r\n");
}

TEST_F(OpenFileTest, ReadingGivesTheBytesAndThenPartOfFileIsMissing) {
    std::string data;
    // The reads below use up the file exactly: 1 byte, 16500, 3000 skipped, 1 at index 19501 and
    // the last 498 make 20000. A further read or skip then raises 8.
    for (int i = 0; i < 20000; ++i) data += static_cast<char>(i * 7);
    tree.write_file("a/data.wks", data);  // found without regard to case
    OpenFile file(disk);
    file.file_open_read(name("data"));
    EXPECT_EQ(file.file_read_byte(), static_cast<std::uint8_t>(data[0]));
    std::vector<std::uint8_t> buf(16500);
    file.file_read_bytes(buf.data(), buf.size());
    EXPECT_EQ(std::string(buf.begin(), buf.end()), data.substr(1, buf.size()));
    file.skip(3000);
    EXPECT_EQ(file.file_read_byte(), static_cast<std::uint8_t>(data[19501]));
    std::uint8_t rest[498];
    file.read_exact(rest, sizeof rest);
    EXPECT_EQ(error_of([&] { (void)file.file_read_byte(); }), 8);
    EXPECT_EQ(error_of([&] { file.skip(1); }), 8);
    EXPECT_TRUE(file.is_open());  // the error routine closes it
    file.file_close();
    EXPECT_FALSE(file.is_open());
}

TEST_F(OpenFileTest, OpenErrors) {
    tree.make_dir("a/FOLDER.WKS");
    OpenFile file(disk);
    EXPECT_EQ(error_of([&] { file.file_open_read(name("missing")); }), 10);
    EXPECT_EQ(error_of([&] { file.file_open_read(name("folder")); }), 10);
    EXPECT_EQ(error_of([&] { file.file_open_read_path(tree.path("a/FOLDER.WKS")); }), 10);
    EXPECT_EQ(error_of([&] { file.file_open_read_path("/dev/null"); }), 31);  // a device, not a disk file
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so an open
    // that blocks would hold up the test for good.
    ASSERT_EQ(mkfifo(tree.path("a/PIPE.WKS").c_str(), 0600), 0);
    EXPECT_EQ(error_of([&] { file.file_open_read_path(tree.path("a/PIPE.WKS")); }), 31);  // and no hang
    EXPECT_FALSE(file.file_exists(name("pipe")));
    EXPECT_EQ(error_of([&] { file.file_open_read(name("e:x")); }), 33);
    EXPECT_FALSE(file.is_open());
    // A create can't replace a directory, and a pattern names no single file; both give 9.
    EXPECT_EQ(error_of([&] { file.file_create(name("folder")); }), 9);
    EXPECT_EQ(error_of([&] { file.file_create(name("bud*")); }), 9);
}

TEST_F(OpenFileTest, CreateReplacesTheFileFoundWithoutRegardToCase) {
    tree.write_file("a/budget.wks", "old");
    // The mode is set to a known value so that the check at the end can tell whether the new file
    // took it over from the old one.
    ASSERT_EQ(chmod(tree.path("a/budget.wks").c_str(), 0640), 0);
    OpenFile file(disk);
    EXPECT_TRUE(file.file_exists(name("BUDGET")));
    file.file_create(name("BUDGET"));
    file.file_write_bytes(reinterpret_cast<const std::uint8_t*>("new"), 3);
    EXPECT_EQ(tree.read_file("a/budget.wks"), "old");  // untouched until finished
    file.file_finish();
    // The new file also takes the name as it was found, in lower case, where a fresh one would be
    // BUDGET.WKS.
    EXPECT_EQ(files(), (std::vector<std::string>{"budget.wks"}));
    EXPECT_EQ(tree.read_file("a/budget.wks").substr(0, 4), "new\x1A");
    struct stat st {};
    ASSERT_EQ(stat(tree.path("a/budget.wks").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(OpenFileTest, AnAbandonedOrFailedCreateLeavesTheOldFileAsItWas) {
    // The numbers in a fault are allowed, write_errno and fsync_errno. ENOSPC and EDQUOT become 7,
    // EROFS 32 and EIO 34, and ENOSPC and EIO give the same numbers from fsync as from write.
    struct Case {
        const char* what;
        WriteFault fault;
        bool abandon;       // close without finishing instead of finishing
        int error;
    } cases[] = {
        {"abandoned", {}, true, kOk},
        {"disk full at once", {0, ENOSPC, 0}, false, 7},
        {"disk full midway", {16384, ENOSPC, 0}, false, 7},
        {"quota", {100, EDQUOT, 0}, false, 7},
        {"write protected", {0, EROFS, 0}, false, 32},
        {"io error", {0, EIO, 0}, false, 34},
        {"sync fails", {0, 0, EIO}, false, 34},
        {"sync finds no space", {0, 0, ENOSPC}, false, 7},
    };
    const std::string old(1000, 'o');
    for (const Case& c : cases) {
        tree.write_file("a/KEEP.WKS", old);
        g_fault = c.fault;
        OpenFile file(disk, {&faulty_write, &faulty_fsync});
        // The error may come out of the write or of file_finish, so both stand in one lambda.
        const int error = error_of([&] {
            file.file_create(name("keep"));
            std::string data(40000, 'n');
            file.file_write_bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
            if (c.abandon) file.file_abandon();
            else file.file_finish();
        });
        g_fault = {};
        EXPECT_EQ(error, c.error) << c.what;
        // A failed write closes the file by itself, where a failed read leaves it open.
        EXPECT_FALSE(file.is_open()) << c.what;
        EXPECT_EQ(tree.read_file("a/KEEP.WKS"), old) << c.what;
        EXPECT_EQ(files(), (std::vector<std::string>{"KEEP.WKS"})) << c.what;  // no temporary left
    }
}

TEST_F(OpenFileTest, DestroyingAnUnfinishedFileDropsIt) {
    {
        // The inner block ends this object's life before the folder is looked at, so that its
        // destructor has run.
        OpenFile file(disk);
        file.file_create(name("never"));
        file.file_write_byte('x');
    }
    EXPECT_TRUE(files().empty());
}

TEST_F(OpenFileTest, CreateInADirectoryThatIsGoneCannotCreate) {
    tree.make_dir("a/sub");
    disk.change_directory("sub");
    // The process steps out of sub and removes it without telling the disk, which still has it as
    // its current directory.
    ASSERT_EQ(chdir(tree.root().c_str()), 0);
    ASSERT_EQ(rmdir(tree.path("a/sub").c_str()), 0);
    OpenFile file(disk);
    EXPECT_EQ(error_of([&] { file.file_create(name("x")); }), 9);
    EXPECT_FALSE(file.is_open());
}

TEST_F(OpenFileTest, DeleteErrors) {
    tree.write_file("a/gone.prn", "x");
    OpenFile file(disk);
    file.file_delete(name("GONE", FileKind::Print));
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(error_of([&] { file.file_delete(name("gone", FileKind::Print)); }), 12);
    tree.write_file("a/A1.PRN", "x");
    // The star would match A1.PRN, but file_delete takes no patterns and the file stays.
    EXPECT_EQ(error_of([&] { file.file_delete(name("*", FileKind::Print)); }), 12);
    EXPECT_EQ(files(), (std::vector<std::string>{"A1.PRN"}));
}

// ---- lines ----

struct Line {
    std::string text;
    LineEnd end;
    friend bool operator==(const Line&, const Line&) = default;
};
// gtest prints lines with this when a comparison fails. The control bytes are spelled out, since a
// raw carriage return would make a terminal write over the message.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    std::string shown;
    for (char c : l.text) shown += c == '\r' ? std::string("<CR>") : c == '\x1A' ? std::string("<EOF>") : std::string(1, c);
    return os << shown << "/" << static_cast<int>(l.end);
}

class LineReading : public OpenFileTest {
protected:
    // All lines of a file's bytes, up to an end mark or the end of the data.
    std::vector<Line> lines_of(const std::string& bytes) {
        tree.write_file("a/T.PRN", bytes);
        OpenFile file(disk);
        file.file_open_read(name("t", FileKind::Print));
        std::vector<Line> out;
        for (;;) {
            Line l;
            // Reported makes the end of the data a result, DataEnd; without it, file_read_line
            // raises error 8 there.
            l.end = file.file_read_line(l.text, DataEndIs::Reported);
            out.push_back(l);
            if (l.end != LineEnd::Return) break;
        }
        return out;
    }
};

TEST_F(LineReading, LinesEndAtCarriageReturnsLineFeedsOrTheEndMark) {
    // The line end stays in the text. A lone line feed turns into a carriage return, one after a
    // carriage return is dropped, and the end of the data adds 0x1A. Bit 7 is cleared before a
    // byte is judged, so 0x8D, 0x8A and 0x9A act as 0x0D, 0x0A and 0x1A.
    const LineEnd R = LineEnd::Return, M = LineEnd::EndMark, D = LineEnd::DataEnd;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Line> lines;
    } cases[] = {
        {"cr", "ab\rcd\r\x1A", {{"ab\r", R}, {"cd\r", R}, {"\x1A", M}}},
        {"crlf", "ab\r\ncd\r\n\x1A", {{"ab\r", R}, {"cd\r", R}, {"\x1A", M}}},
        {"lf only", "ab\ncd\n\x1A", {{"ab\r", R}, {"cd\r", R}, {"\x1A", M}}},
        {"empty lines", "a\r\n\r\n\nb\r\r\x1A", {{"a\r", R}, {"\r", R}, {"\r", R}, {"b\r", R}, {"\r", R}, {"\x1A", M}}},
        {"bit 7 cleared", "\xC1\xE2\x8D\x8A\x9A", {{"Ab\r", R}, {"\x1A", M}}},
        {"end mark mid-line", "ab\x1Arest", {{"ab\x1A", M}}},
        {"no end mark", "ab\r\ncd", {{"ab\r", R}, {"cd\x1A", D}}},
        {"ends after a line", "ab\r\n", {{"ab\r", R}, {"\x1A", D}}},
        {"empty file", "", {{"\x1A", D}}},
        {"longest line", std::string(240, 'x') + "\r\x1A", {{std::string(240, 'x') + "\r", R}, {"\x1A", M}}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.bytes), c.lines) << c.what;
}

TEST_F(LineReading, LongLinesAndMissingEndsAreErrors) {
    // The limit is 240 characters before the line end, and it also holds for text that runs up to
    // an end mark.
    EXPECT_EQ(error_of([&] { (void)lines_of(std::string(241, 'x') + "\r"); }), 6);
    EXPECT_EQ(error_of([&] { (void)lines_of(std::string(300, 'x') + "\x1A"); }), 6);

    tree.write_file("a/T.PRN", "one\r\ntwo");
    OpenFile file(disk);
    file.file_open_read(name("t", FileKind::Print));
    std::string line;
    EXPECT_EQ(file.file_read_line(line), LineEnd::Return);
    EXPECT_EQ(line, "one\r");
    EXPECT_EQ(error_of([&] { (void)file.file_read_line(line); }), 8);
}

TEST_F(OpenFileTest, TheRecordReaderReadsThroughTheOpenFile) {
    OpenFile file(disk);
    file.file_create(name("recs"));
    const std::uint8_t begin[2] = {4, 4};
    write_record(file, 0, begin, 2);
    write_record(file, 5, "abc", 3);
    write_record(file, 1, nullptr, 0);
    file.file_finish();

    file.file_open_read(name("recs"));
    std::uint8_t kept[2] = {};
    bool ended = false;
    // Type 0 has no rule here and is passed over. Type 5 keeps two of its three bytes, and the
    // next record is still found in its place. Stop at type 1 ends the reading before the end mark
    // and the zeros that file_finish added.
    const RecordRule table[] = {
        {5, kept, 2, nullptr},
        {1, nullptr, 0, [&](std::size_t) { ended = true; return RecordStep::Stop; }},
    };
    read_records(file, table);
    file.file_close();
    EXPECT_TRUE(ended);
    EXPECT_EQ(kept[0], 'a');
    EXPECT_EQ(kept[1], 'b');
}

}  // namespace
}  // namespace zel
