/*
 * Checks the way from a typed name to a host file. parse_disk_name turns the text into a drive
 * letter, an eight-character field and an extension given by the FileKind; matches compares that
 * with host names, and locate_file and DirectorySearch apply it to real folders. The first three
 * tests work on text alone. The DiskFiles tests build a tree with names in mixed case, a directory
 * and two links, and map its folders to A: and B:.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "files/disk_name.h"
#include "platform/disk.h"
#include "support/raised.h"
#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::CwdGuard;
using testing::error_of;
using testing::ScratchDir;

constexpr int kOk = testing::kReturned;

TEST(DiskName, TypedNamesBecomeDriveNameFieldAndExtension) {
    // The 'C' passed below is the drive for names that bring none. The field is padded with blanks
    // to eight, and a star fills the rest of it with question marks, so the cd of ab*cd is
    // dropped. The dot in budget.wks is the seventh character and gives 40, while the one in
    // abcdefgh.wks comes after the eighth.
    struct Case {
        const char* typed;
        int error;
        char drive;
        const char* field;
    } cases[] = {
        {"b:budget", kOk, 'B', "BUDGET  "},
        {"Budget", kOk, 'C', "BUDGET  "},
        {"averylongname", kOk, 'C', "AVERYLON"},
        {"abcdefgh.wks", kOk, 'C', "ABCDEFGH"},  // after the eighth nothing is looked at
        {"*", kOk, 'C', "????????"},
        {"ab*cd", kOk, 'C', "AB??????"},
        {"a?c", kOk, 'C', "A?C     "},
        {"x_1", kOk, 'C', "X_1     "},
        {"O:last", kOk, 'O', "LAST    "},
        {"budget.wks", 40, 0, nullptr},
        {"a-b", 40, 0, nullptr},
        {"a b", 40, 0, nullptr},
        {"b:\\x", 40, 0, nullptr},
        {"", 40, 0, nullptr},
        {"b:", 40, 0, nullptr},
        {"q:x", 13, 0, nullptr},
        {"p:x", 13, 0, nullptr},  // P: is for directories only
        {"1:x", 13, 0, nullptr},
    };
    for (const Case& c : cases) {
        DiskName name;
        EXPECT_EQ(error_of([&] { name = parse_disk_name(c.typed, FileKind::Worksheet, 'C'); }), c.error) << c.typed;
        // After an error, name is still as it was declared, so there is nothing to compare.
        if (c.error != kOk) continue;
        EXPECT_EQ(name.drive, c.drive) << c.typed;
        EXPECT_EQ(name.field_text(), c.field) << c.typed;
    }
}

TEST(DiskName, TheKindGivesTheExtension) {
    EXPECT_EQ(parse_disk_name("b:budget", FileKind::Worksheet, 'C').file_name(), "BUDGET.WKS");
    EXPECT_EQ(parse_disk_name("out", FileKind::Print, 'C').file_name(), "OUT.PRN");
    EXPECT_EQ(parse_disk_name("pie", FileKind::Picture, 'C').file_name(), "PIE.PIC");
    EXPECT_EQ(parse_disk_name("zel", FileKind::Configuration, 'C').file_name(), "ZEL.CNF");
}

TEST(DiskName, HostNamesMatchWithoutRegardToCase) {
    const DiskName budget = parse_disk_name("budget", FileKind::Worksheet, 'C');
    const DiskName any = parse_disk_name("*", FileKind::Worksheet, 'C');
    const DiskName q = parse_disk_name("q?", FileKind::Worksheet, 'C');
    // The pattern q? becomes Q, a question mark and six blanks. The question mark also takes a
    // blank, so Q.WKS fits, but the 2 of Q12 meets a blank and fails. Names that don't fit the
    // field, with nine characters, a dash or a second dot, are refused even by the star.
    struct Case {
        const DiskName& name;
        const char* host;
        bool match;
    } cases[] = {
        {budget, "BUDGET.WKS", true},   {budget, "budget.wks", true}, {budget, "Budget.Wks", true},
        {budget, "BUDGET.PRN", false},  {budget, "BUDGETS.WKS", false}, {budget, "BUDGET.WKS.bak", false},
        {budget, "BUDGET", false},      {any, "A.WKS", true},           {any, "ABCDEFGH.WKS", true},
        {any, "ABCDEFGHI.WKS", false},  {any, "my-file.wks", false},    {any, ".WKS", false},
        {any, ".~BUDGET.WKS.1.1", false}, {any, "a.b.wks", false},      {q, "Q1.WKS", true},
        {q, "Q.WKS", true},             {q, "Q12.WKS", false},          {q, "R1.WKS", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name.matches(c.host), c.match) << c.host;
}

class DiskFiles : public ::testing::Test {
protected:
    DiskFiles() {
        tree.make_dir("a");
        tree.make_dir("b/sub");
        tree.make_dir("a/DIR.WKS");
        // Two of these names differ in case alone, which needs a host file system that keeps them
        // apart.
        for (const char* f : {"budget.wks", "BUDGET.WKS", "sales.wks", "Q1.wks", "notes.txt", "toolongname.wks",
                              "my-file.wks", "REPORT.PRN", "zeta.Wks"})
            tree.write_file(std::string("a/") + f, f);
        tree.write_file("b/OTHER.WKS", "b");
        tree.write_file("b/sub/deep.wks", "deep");
        EXPECT_EQ(symlink(tree.path("a/sales.wks").c_str(), tree.path("a/LINKED.WKS").c_str()), 0);
        // symlink doesn't look at its target, so this link can be made although it leads nowhere.
        EXPECT_EQ(symlink("/nowhere/at/all", tree.path("a/BROKEN.WKS").c_str()), 0);
        EXPECT_EQ(chdir(tree.path("a").c_str()), 0);
    }
    Disk make_disk() {
        return Disk(fixed_environment({{"ZEL_DRIVE_A", tree.path("a")}, {"ZEL_DRIVE_B", tree.path("b")}}));
    }
    DiskName name(const char* typed, FileKind kind = FileKind::Worksheet) {
        return parse_disk_name(typed, kind, 'A');
    }

    CwdGuard cwd_guard;
    ScratchDir tree;
};

TEST_F(DiskFiles, LookupIgnoresCaseAndNewFilesGetUpperCaseNames) {
    Disk disk = make_disk();
    HostFile f = locate_file(disk, name("sales"));
    EXPECT_TRUE(f.exists);
    EXPECT_EQ(f.path, tree.path("a/sales.wks"));
    f = locate_file(disk, name("budget"));  // the exact upper-case name wins over its variants
    EXPECT_EQ(f.path, tree.path("a/BUDGET.WKS"));
    f = locate_file(disk, name("q1"));
    EXPECT_EQ(f.path, tree.path("a/Q1.wks"));
    // A name without a match still gets a path, the one a new file would have.
    f = locate_file(disk, name("fresh"));
    EXPECT_FALSE(f.exists);
    EXPECT_EQ(f.path, tree.path("a/FRESH.WKS"));
    EXPECT_FALSE(locate_file(disk, name("dir")).exists);     // a directory is no file
    EXPECT_FALSE(locate_file(disk, name("broken")).exists);
    EXPECT_TRUE(locate_file(disk, name("linked")).exists);
    f = locate_file(disk, name("b:other"));
    EXPECT_EQ(f.path, tree.path("b/OTHER.WKS"));
    // Patterns are accepted here, so a caller that needs one exact file has to refuse them itself.
    f = locate_file(disk, name("s*"));
    EXPECT_TRUE(f.exists);
    EXPECT_EQ(f.path, tree.path("a/sales.wks"));
}

TEST_F(DiskFiles, NamesAreLookedUpInTheirDrivesCurrentDirectory) {
    Disk disk = make_disk();
    disk.change_directory("b:sub");
    // B: keeps sub as its own current directory while A: becomes the current drive again.
    disk.change_directory("a:");
    EXPECT_EQ(locate_file(disk, name("b:deep")).path, tree.path("b/sub/deep.wks"));
    EXPECT_TRUE(locate_file(disk, name("b:deep")).exists);
    // E: is a letter that parses, but no folder is mapped to it, so the lookup raises 33 where a
    // bad letter would raise 13 in parsing.
    EXPECT_EQ(error_of([&] { (void)locate_file(disk, name("e:x")); }), 33);
}

TEST_F(DiskFiles, FindListsFittingNamesOnceInNameOrder) {
    Disk disk = make_disk();
    DirectorySearch search(disk);
    std::vector<std::string> found;
    for (auto n = search.file_find_first(FileKind::Worksheet, "*"); n; n = search.file_find_next()) found.push_back(*n);
    // The two budget files give one entry. toolongname.wks and my-file.wks don't fit the field,
    // DIR.WKS is a directory and BROKEN.WKS leads nowhere, while the link to a real file is
    // listed.
    EXPECT_EQ(found, (std::vector<std::string>{"BUDGET  ", "LINKED  ", "Q1      ", "SALES   ", "ZETA    "}));
    EXPECT_FALSE(search.file_find_next());

    struct Case {
        FileKind kind;
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {FileKind::Worksheet, "b*", {"BUDGET  "}},
        {FileKind::Worksheet, "??", {"Q1      "}},
        {FileKind::Worksheet, "?????", {"Q1      ", "SALES   ", "ZETA    "}},  // ? also matches the blank padding
        {FileKind::Worksheet, "b:*", {"OTHER   "}},
        {FileKind::Print, "*", {"REPORT  "}},
        {FileKind::Picture, "*", {}},
        {FileKind::Worksheet, "nothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_matching_names(disk, parse_disk_name(c.pattern, c.kind, 'A')), c.names) << c.pattern;
    // The same search can be started anew after it ran out, and a start without a match gives
    // nothing at once.
    EXPECT_FALSE(search.file_find_first(FileKind::Picture, "*"));
}

}  // namespace
}  // namespace zel
