/*
 * Checks how default settings become the bytes of ZEL.CNF and are read back, first in memory and
 * then through real files. The memory tests build files record by record with add_record, and
 * either compare them with what configuration_file_bytes makes or feed them to read_configuration.
 * Damaged files are read over the settings from before(), so that kept values can be told from
 * replaced ones. The ConfigurationFile tests go through a Disk with two drives, where the launch
 * directory and the current one differ.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "files/configuration.h"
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

// error_of gives this when the call returned without raising, so one table can hold good and
// failing cases.
constexpr int kOk = testing::kReturned;
using Bytes = std::vector<std::uint8_t>;

// Appends a 4-byte head, type then length with the low byte first, and then the data. SIZE_MAX
// stands for the data's real size; another claimed_length makes a head that doesn't fit its data.
// A length of 300 goes out as 0x2C, 0x01, and one above 65535 would lose its upper bits.
void add_record(Bytes& out, std::uint16_t type, Bytes data, std::size_t claimed_length = SIZE_MAX) {
    const std::size_t length = claimed_length == SIZE_MAX ? data.size() : claimed_length;
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(static_cast<std::uint8_t>(type >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

TEST(Configuration, BuiltInSettingsMakeExactlyTheseBytes) {
    // Spelled out by hand, so that record order, field widths and built-in values are pinned. The
    // types don't run in numeric order, and a changed order fails here even if the file still
    // reads back the same.
    Bytes want;
    add_record(want, 0, {0x01, 0x08});
    add_record(want, 2, {0, 0, 0, 0});
    add_record(want, 3, {4, 0});
    add_record(want, 4, {76, 0});
    add_record(want, 9, {2, 0});
    add_record(want, 10, {2, 0});
    add_record(want, 5, {66, 0});
    Bytes dir(70, 0);
    dir[0] = 'B', dir[1] = ':', dir[2] = '\\';
    add_record(want, 12, dir);
    add_record(want, 7, {0});
    add_record(want, 11, {0});
    add_record(want, 8, Bytes(40, 0));
    add_record(want, 1, {});
    want.push_back(0x1A);
    want.resize(256, 0);  // 180 bytes of records and the end mark, padded
    EXPECT_EQ(configuration_file_bytes(DefaultSettings{}), want);
}

TEST(Configuration, WhatIsWrittenReadsBack) {
    // Each value set here differs from the built-in one, so a field that the writer or the reader
    // passes over leaves back unequal to s.
    DefaultSettings s;
    s.printer_interface = 3;
    s.baud_index = 7;
    s.left_margin = 10;
    s.right_margin = 200;
    s.top_margin = 0;
    s.bottom_margin = 10;
    s.page_length = 100;
    s.auto_line_feed = 255;
    s.wait_end_of_page = 255;
    set_field_text(s.setup_string, "\\027E");
    set_field_text(s.startup_directory, "C:\\work\\sheets");
    const Bytes bytes = configuration_file_bytes(s);
    DefaultSettings back;
    MemorySource in(bytes);
    read_configuration(in, back);
    EXPECT_EQ(back, s);
    EXPECT_EQ(field_text(back.startup_directory), "C:\\work\\sheets");
}

// The settings each damaged file is read over.
DefaultSettings before() {
    DefaultSettings s;
    s.printer_interface = 2;
    s.baud_index = 5;
    return s;
}

TEST(Configuration, DamagedFilesReadSafely) {
    const Bytes begin = {0x01, 0x08};
    struct Case {
        const char* what;
        Bytes file;
        int error;
        void (*check)(const DefaultSettings&);
    };
    const auto file = [&](std::initializer_list<std::pair<std::uint16_t, Bytes>> recs, bool end = true) {
        Bytes out;
        for (const auto& [t, d] : recs) add_record(out, t, d);
        if (end) add_record(out, 1, {});
        return out;
    };
    // 65535 is the largest length a head can hold. The left margin after it shows that the reader
    // steps over the whole record, not just the part that fits the directory field.
    Bytes huge;
    add_record(huge, 0, begin);
    add_record(huge, 12, Bytes(65535, 'x'));
    add_record(huge, 3, {9, 0});
    add_record(huge, 1, {});
    Bytes beyond;
    add_record(beyond, 0, begin);
    add_record(beyond, 12, Bytes(10, 'y'), 60000);  // claims more than there is
    Bytes tail_cut = file({{0, begin}, {3, {10, 0}}}, false);
    tail_cut.push_back(4);  // half a record head

    // Error 19 is for a first record of the wrong type; 38 covers a begin record without the
    // expected two bytes and data that stops before the end record. With a null check just the
    // error number is compared.
    const Case cases[] = {
        {"begin and end only", file({{0, begin}}), kOk, [](const DefaultSettings& s) { EXPECT_EQ(s, before()); }},
        {"first record not type 0", file({{2, {1, 0, 1, 0}}, {0, begin}}), 19, nullptr},
        {"worksheet version", file({{0, {4, 4}}}), 38, nullptr},
        {"empty begin", file({{0, {}}}), 38, nullptr},
        {"short begin", file({{0, {1}}}), 38, nullptr},
        {"empty file", {}, 38, nullptr},
        {"no end record", file({{0, begin}}, false), 38, nullptr},
        {"short records replace their first bytes", file({{0, begin}, {3, {10}}, {2, {1, 0}}, {12, {'D', ':'}}}), kOk,
         [](const DefaultSettings& s) {
             EXPECT_EQ(s.left_margin, 10);
             EXPECT_EQ(s.printer_interface, 1);
             EXPECT_EQ(s.baud_index, 5);  // as before
             EXPECT_EQ(field_text(s.startup_directory), "D:\\");
         }},
        {"type 6 replaces the directory's drive letter", file({{0, begin}, {6, {'A', 'Z'}}}), kOk,
         [](const DefaultSettings& s) { EXPECT_EQ(field_text(s.startup_directory), "A:\\"); }},
        {"unknown types are passed over", file({{0, begin}, {13, {1, 2, 3}}, {99, Bytes(500, 7)}, {0xFFFF, {}}, {4, {80, 0}}}),
         kOk, [](const DefaultSettings& s) { EXPECT_EQ(s.right_margin, 80); }},
        {"a huge record keeps its setting's bytes", huge, kOk,
         [](const DefaultSettings& s) {
             EXPECT_EQ(field_text(s.startup_directory), std::string(69, 'x'));  // terminator kept
             EXPECT_EQ(s.left_margin, 9);
         }},
        {"a record longer than the file", beyond, 38, nullptr},
        {"a head cut short", tail_cut, 38, [](const DefaultSettings& s) { EXPECT_EQ(s.left_margin, 10); }},
        {"yes and no bytes", file({{0, begin}, {7, {0xFF}}, {11, {0xFF}}}), kOk,
         [](const DefaultSettings& s) {
             EXPECT_EQ(s.auto_line_feed, 0xFF);
             EXPECT_EQ(s.wait_end_of_page, 0xFF);
         }},
        {"text fields keep their terminator", file({{0, begin}, {8, Bytes(40, 's')}}), kOk,
         [](const DefaultSettings& s) { EXPECT_EQ(field_text(s.setup_string), std::string(39, 's')); }},
        {"values out of range read as built-in",
         file({{0, begin}, {2, {9, 0, 40, 0}}, {3, {0x2C, 1}}, {9, {11, 0}}, {5, {19, 0}}, {10, {0xFF, 0xFF}},
               {7, {1}}, {11, {0x80}}}),
         kOk,
         [](const DefaultSettings& s) {
             EXPECT_EQ(s.auto_line_feed, 0);
             EXPECT_EQ(s.wait_end_of_page, 0);
             // before() set these two to 2 and 5, so the zeros prove that a bad value falls back
             // to the built-in one and not to the one held before the read.
             EXPECT_EQ(s.printer_interface, 0);
             EXPECT_EQ(s.baud_index, 0);
             EXPECT_EQ(s.left_margin, 4);
             EXPECT_EQ(s.top_margin, 2);
             EXPECT_EQ(s.page_length, 66);
             EXPECT_EQ(s.bottom_margin, 2);
         }},
        {"nothing after the end record is read", [&] { Bytes b = file({{0, begin}}); b.push_back(0x1A); return b; }(), kOk,
         nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, since a file that fails may already have changed some settings:
        // the cut head raises 38 after the left margin became 10.
        DefaultSettings s = before();
        MemorySource in(c.file);
        EXPECT_EQ(error_of([&] { read_configuration(in, s); }), c.error) << c.what;
        EXPECT_LE(in.position(), c.file.size()) << c.what;
        if (c.check) c.check(s);
    }
}

// The launch directory is A: (the program's home), the work is on B:.
class ConfigurationFile : public ::testing::Test {
protected:
    // The order matters: the process must be in home before the Disk records its launch directory,
    // and the change to B: comes after that. It is also why disk is a pointer, as a plain member
    // would be built before this body runs.
    ConfigurationFile() {
        tree.make_dir("home");
        tree.make_dir("work");
        EXPECT_EQ(chdir(tree.path("home").c_str()), 0);
        disk = std::make_unique<Disk>(
            fixed_environment({{"ZEL_DRIVE_A", tree.path("home")}, {"ZEL_DRIVE_B", tree.path("work")}}));
        disk->record_launch_directory();
        disk->change_directory("b:\\");
    }
    // Declared first so that it is built before the constructor's chdir and destroyed last, after
    // the disk and the tree.
    CwdGuard cwd_guard;
    ScratchDir tree;
    std::unique_ptr<Disk> disk;
};

TEST_F(ConfigurationFile, UpdateWritesInTheLaunchDirectoryAndComesBack) {
    DefaultSettings s;
    s.left_margin = 12;
    OpenFile file(*disk);
    write_configuration(file, *disk, s);
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(disk->current_directory_text(), "B:\\");
    EXPECT_EQ(testing::host_cwd(), tree.path("work"));
    const std::string on_disk = tree.read_file("home/ZEL.CNF");
    const Bytes want = configuration_file_bytes(s);
    EXPECT_EQ(Bytes(on_disk.begin(), on_disk.end()), want);
    EXPECT_EQ(tree.names("home"), (std::vector<std::string>{"ZEL.CNF"}));

    DefaultSettings read;
    // The read looks in the current directory, not in the launch directory. A missing file is no
    // error: the result is false and the settings stay as they were.
    EXPECT_FALSE(read_configuration(file, *disk, read));  // none on B:
    EXPECT_EQ(read, DefaultSettings{});
    disk->return_to_launch_directory();
    EXPECT_TRUE(read_configuration(file, *disk, read));
    EXPECT_EQ(read, s);
    EXPECT_FALSE(file.is_open());
}

TEST_F(ConfigurationFile, ALowerCaseNameIsFoundAndAFailedReadClosesTheFile) {
    Bytes bad;
    add_record(bad, 0, {4, 4});
    add_record(bad, 1, {});
    tree.write_file("work/zel.cnf", std::string(bad.begin(), bad.end()));
    OpenFile file(*disk);
    DefaultSettings s;
    // A file that wasn't found would give false and no error, so 38 also proves that the
    // lower-case name was opened.
    EXPECT_EQ(error_of([&] { (void)read_configuration(file, *disk, s); }), 38);
    EXPECT_FALSE(file.is_open());
}

// Takes the place of the host's write and fails at once. errno has to be set, as the error number
// raised depends on it.
ssize_t full_disk_write(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(ConfigurationFile, AFailedUpdateKeepsTheOldFileAndStaysInTheLaunchDirectory) {
    tree.write_file("home/ZEL.CNF", "old");
    OpenFile file(*disk, {&full_disk_write, &::fsync});
    EXPECT_EQ(error_of([&] { write_configuration(file, *disk, DefaultSettings{}); }), 7);
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(tree.read_file("home/ZEL.CNF"), "old");
    EXPECT_EQ(tree.names("home"), (std::vector<std::string>{"ZEL.CNF"}));
    // A successful update would have gone back to B: here.
    EXPECT_EQ(disk->current_directory_text(), "A:\\");
}

}  // namespace
}  // namespace zel
