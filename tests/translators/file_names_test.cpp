/*
 * Checks the two ways a file name gets its extension: one adds it when there is none, the other
 * always sets it. Both look at the part after the last slash, so periods and blanks in directory
 * names change nothing.
 */
#include <gtest/gtest.h>

#include "translators/file_names.h"

namespace zel::translators {
namespace {

// A period at the very end counts as well, so data. stays as typed.
TEST(FileNames, DefaultExtensionOnlyWhenTheFileNameHasNoPeriod) {
    struct Case {
        const char* path;
        const char* out;
    } cases[] = {
        {"DATA", "DATA.DIF"},
        {"DATA.TXT", "DATA.TXT"},
        {"data.", "data."},
        {"./out", "./out.DIF"},
        {"../data/x", "../data/x.DIF"},
        {"../data.d/x", "../data.d/x.DIF"},
        {"/home/user/data/2026/budget.dif", "/home/user/data/2026/budget.dif"},
        {"/home/user/a.long.directory.name/some-really-long-file-name", "/home/user/a.long.directory.name/some-really-long-file-name.DIF"},
    };
    for (const Case& c : cases) EXPECT_EQ(with_default_extension(c.path, "DIF"), c.out) << c.path;
}

TEST(FileNames, ForcedExtensionReplacesWhatFollowsTheFirstPeriod) {
    struct Case {
        const char* path;
        const char* out;
    } cases[] = {
        {"OUT.DAT", "OUT.WKS"},
        {"out", "out.WKS"},
        {"a.b.c", "a.WKS"},
        {"name with blank", "name.WKS"},
        {"tab\there.x", "tab.WKS"},
        {"./out", "./out.WKS"},
        {"../data/x.dbf", "../data/x.WKS"},
        {"my dir.v2/file", "my dir.v2/file.WKS"},
        {"/home/user/data/2026/budget.dif", "/home/user/data/2026/budget.WKS"},
    };
    for (const Case& c : cases) EXPECT_EQ(with_forced_extension(c.path, "WKS"), c.out) << c.path;
}

}  // namespace
}  // namespace zel::translators
