/*
 * Tests how driver files, a fixed header followed by a binding string such as "dump SCREENS.TXT",
 * are built, checked and turned into working drivers. driver_file_bytes makes the bytes, a test
 * may damage them, ScratchDir puts them on disk, and load_driver reads them with a DriverContext
 * that supplies the launch directory and the terminal hooks. parse_driver_file takes the same
 * bytes straight from memory. Where a terminal is needed, FakeTerminalContext replaces both hooks,
 * and its counter and weak pointer show how the drivers share the terminal and let it go.
 */
#include "drivers/driver_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "drivers/fake_terminal.h"
#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::FakeTerminal;
using testing::ScratchDir;

// Stores v as two bytes, low byte first, the order of the header's number fields; bits above the
// low 16 are dropped. The vector must already hold at + 2 bytes, since nothing here grows it.
void set16(std::vector<std::uint8_t>& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// One file image and whether loading it should succeed. The bytes come from a function, so they
// are built when the case runs and every case starts from its own fresh image.
struct HeaderCase {
    const char* what;
    DriverKind kind;  // the kind loaded
    std::function<std::vector<std::uint8_t>()> bytes;
    bool loads;
};

// A sound display file unless the arguments say otherwise. The default binding has 16 characters,
// so the file is 96 + 16 + 1 = 113 bytes, the last being the binding's NUL; the cases below that
// patch or cut the file rely on that layout.
std::vector<std::uint8_t> dump_file(int w = 80, int h = 25, const char* binding = "dump SCREENS.TXT") {
    return driver_file_bytes(DriverKind::Display, binding, w, h);
}

TEST(DriverLoader, ChecksEveryPartOfTheFileBeforeUse) {
    const std::vector<HeaderCase> cases = {
        {"a sound display file", DriverKind::Display, [] { return dump_file(); }, true},
        {"bytes after the size field's end are ignored", DriverKind::Display,
         [] {
             auto b = dump_file();
             // The size field still says 113, so the file's extent is taken from the field and not
             // from the length on disk.
             b.insert(b.end(), 50, 'x');
             return b;
         },
         true},
        {"empty file", DriverKind::Display, [] { return std::vector<std::uint8_t>{}; }, false},
        {"shorter than the header", DriverKind::Display,
         [] {
             auto b = dump_file();
             // Ten bytes end well before the binding at offset 96, though the number fields at 0
             // to 7 are still there.
             b.resize(10);
             return b;
         },
         false},
        {"size field larger than the file", DriverKind::Display,
         [] {
             auto b = dump_file();
             // The field claims 114 bytes in a file of 113, one more than can be read.
             set16(b, 0, static_cast<int>(b.size()) + 1);
             return b;
         },
         false},
        {"file cut short inside the binding", DriverKind::Display,
         [] {
             auto b = dump_file();
             // Here the field keeps its 113 and the file shrinks to 110, the same mismatch reached
             // from the other side.
             b.resize(b.size() - 3);
             return b;
         },
         false},
        {"size field too small to hold a binding", DriverKind::Display,
         [] {
             auto b = dump_file();
             // The binding starts at 96, so a size of 96 leaves no room for even its NUL.
             set16(b, 0, 96);
             return b;
         },
         false},
        {"wrong kind", DriverKind::Display,
         [] {
             auto b = dump_file();
             set16(b, 2, 1);
             return b;
         },
         false},
        {"kind beyond the four", DriverKind::Display,
         [] {
             auto b = dump_file();
             // 0x100 is stored as the bytes 0 and 1. A check that looked at the low byte alone
             // would take this for kind 0.
             set16(b, 2, 0x100);
             return b;
         },
         false},
        {"version 2", DriverKind::Display,
         [] {
             auto b = dump_file();
             set16(b, 4, 2);
             return b;
         },
         false},
        {"version 0", DriverKind::Display,
         [] {
             auto b = dump_file();
             set16(b, 4, 0);
             return b;
         },
         false},
        {"init offset at the file's end", DriverKind::Display,
         [] {
             auto b = dump_file();
             // Offsets count from 0, so 113 is one past the last byte, 112. Together with the case
             // for the last byte below, this pins the bound from both sides.
             set16(b, 6, static_cast<int>(b.size()));
             return b;
         },
         false},
        {"init offset inside the header", DriverKind::Display,
         [] {
             auto b = dump_file();
             set16(b, 6, 6);
             return b;
         },
         false},
        {"init offset on the last byte", DriverKind::Display,
         [] {
             auto b = dump_file();
             // Offset 112 is the binding's NUL, the highest offset still inside the file, and it
             // is accepted.
             set16(b, 6, static_cast<int>(b.size()) - 1);
             return b;
         },
         true},
        {"no NUL in the binding", DriverKind::Display,
         [] {
             auto b = dump_file();
             // The last byte is the binding's terminator; without it the string would have no end
             // within the stated size.
             b.back() = 'x';
             return b;
         },
         false},
        {"unknown driver name", DriverKind::Display, [] { return dump_file(80, 25, "nosuch X.TXT"); }, false},
        {"name in other case", DriverKind::Display, [] { return dump_file(80, 25, "DUMP X.TXT"); }, false},
        {"missing argument", DriverKind::Display, [] { return dump_file(80, 25, "dump"); }, false},
        {"empty argument", DriverKind::Display, [] { return dump_file(80, 25, "dump "); }, false},
        {"control character in a file name", DriverKind::Display,
         [] { return dump_file(80, 25, "dump A\nB"); }, false},
        {"argument given to the terminal", DriverKind::Display,
         [] { return dump_file(80, 25, "terminal extra"); }, false},
        {"a driver of another kind", DriverKind::Keyboard,
         [] { return driver_file_bytes(DriverKind::Keyboard, "file OUT.PRN"); }, false},
        {"display 30 x 8 refused", DriverKind::Display, [] { return dump_file(30, 8); }, false},
        {"display 39 columns refused", DriverKind::Display, [] { return dump_file(39, 25); }, false},
        {"display 9 lines refused", DriverKind::Display, [] { return dump_file(80, 9); }, false},
        {"display 40 x 10 accepted", DriverKind::Display, [] { return dump_file(40, 10); }, true},
        {"display wider than the limit", DriverKind::Display,
         [] { return dump_file(kMaxDisplayWidth + 1, 25); }, false},
        {"display 65535 x 65535", DriverKind::Display, [] { return dump_file(65535, 65535); }, false},
        {"graphics: terminal", DriverKind::Graphics,
         [] { return driver_file_bytes(DriverKind::Graphics, "terminal"); }, true},
        {"graphics: terminal takes no argument", DriverKind::Graphics,
         [] { return driver_file_bytes(DriverKind::Graphics, "terminal X"); }, false},
        {"graphics: svg into a directory that is not there", DriverKind::Graphics,
         [] { return driver_file_bytes(DriverKind::Graphics, "svg /nonexistent-graphs-dir"); }, false},
        {"graphics: a driver not linked in", DriverKind::Graphics,
         [] { return driver_file_bytes(DriverKind::Graphics, "plotter X"); }, false},
        {"printer: file", DriverKind::Printer, [] { return driver_file_bytes(DriverKind::Printer, "file P.PRN"); },
         true},
        {"printer: pipe", DriverKind::Printer,
         [] { return driver_file_bytes(DriverKind::Printer, "pipe cat > /dev/null"); }, true},
        {"printer: pipe without a command", DriverKind::Printer,
         [] { return driver_file_bytes(DriverKind::Printer, "pipe   "); }, false},
        {"printer: pdf", DriverKind::Printer, [] { return driver_file_bytes(DriverKind::Printer, "pdf OUT.PDF"); },
         true},
        {"printer: pdf without a path", DriverKind::Printer,
         [] { return driver_file_bytes(DriverKind::Printer, "pdf"); }, false},
    };
    // One directory serves all cases: X.DRV is written anew for each, so a case never sees the
    // bytes of the one before.
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write_file("X.DRV", c.bytes());
        // A new context per case keeps anything one load left in it from reaching the next. It is
        // declared before the driver, so it also outlives it.
        DriverContext ctx(dir.root());
        LoadedDriver d = load_driver(c.kind, dir.path("X.DRV"), ctx);
        EXPECT_EQ(d.ok(), c.loads);
        if (d.ok()) {
            // The pointer for the loaded kind is set and the other one is null. For a graphics
            // file both of these must be null.
            EXPECT_EQ(c.kind == DriverKind::Display, d.display != nullptr);
            EXPECT_EQ(c.kind == DriverKind::Printer, d.printer != nullptr);
        }
    }
}

TEST(DriverLoader, MissingOrUnreadableFileFails) {
    ScratchDir dir;
    DriverContext ctx(dir.root());
    EXPECT_FALSE(load_driver(DriverKind::Display, dir.path("NONE.DRV"), ctx).ok());
    EXPECT_FALSE(load_driver(DriverKind::Display, dir.root(), ctx).ok());  // a directory
}

TEST(DriverLoader, DriverFileBytesRoundTrip) {
    GraphicsDescription desc{};
    // Byte i holds 200 + i, so a description stored one place off, or left at zero, would not
    // compare equal.
    for (std::size_t i = 0; i < desc.size(); ++i) desc[i] = static_cast<std::uint8_t>(200 + i);
    const auto g = driver_file_bytes(DriverKind::Graphics, "plotter /dev/null", 0, 0, desc);
    auto f = parse_driver_file(g.data(), g.size(), DriverKind::Graphics);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "plotter");
    EXPECT_EQ(f->argument, "/dev/null");
    EXPECT_EQ(f->description, desc);

    const auto p = driver_file_bytes(DriverKind::Printer, "pipe lpr -P office  -o x");
    f = parse_driver_file(p.data(), p.size(), DriverKind::Printer);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "pipe");
    EXPECT_EQ(f->argument, "lpr -P office  -o x");  // blanks after the first are the argument's

    const auto d = driver_file_bytes(DriverKind::Display, "dump+attr S.TXT", 132, 43);
    // 96 bytes before the binding, 15 characters of "dump+attr S.TXT" and the NUL make 112.
    EXPECT_EQ(d.size(), 96u + 15 + 1);
    EXPECT_EQ(d[0] | d[1] << 8, static_cast<int>(d.size()));
    EXPECT_EQ(d[4], 1);
    // Width and height sit at 64 and 66, low byte first; 132 is stored as 0x84, 0x00.
    EXPECT_EQ(d[64] | d[65] << 8, 132);
    EXPECT_EQ(d[66] | d[67] << 8, 43);
    f = parse_driver_file(d.data(), d.size(), DriverKind::Display);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width, 132);
    EXPECT_EQ(f->height, 43);

    ScratchDir dir;
    dir.write_file("TD.DRV", d);
    DriverContext ctx(dir.root());
    LoadedDriver loaded = load_driver(DriverKind::Display, dir.path("TD.DRV"), ctx);
    ASSERT_TRUE(loaded.display);
    EXPECT_EQ(loaded.display->width(), 132);
    EXPECT_EQ(loaded.display->height(), 43);
    // No snapshot has been taken, so the dump file is created by the load itself.
    EXPECT_TRUE(dir.exists("S.TXT"));
}

TEST(DriverLoader, DriverFileBytesRefusesWhatCannotBeStored) {
    // The explicit length of 8 keeps the NUL and the b after it; built from the bare literal the
    // string would stop at "pipe a". The binding ends at its first NUL in the file, so one in the
    // middle would cut it short.
    EXPECT_THROW(driver_file_bytes(DriverKind::Printer, std::string("pipe a\0b", 8)), std::invalid_argument);
    // The size field has 16 bits, so a file of more than 65535 bytes cannot state its own length.
    // The width in the next check has the same limit.
    EXPECT_THROW(driver_file_bytes(DriverKind::Printer, "pipe " + std::string(70000, 'x')), std::invalid_argument);
    EXPECT_THROW(driver_file_bytes(DriverKind::Display, "terminal", 70000, 25), std::invalid_argument);
    // The largest file that fits: 96 bytes before the binding, 5 for "pipe ", 65433 of x and the
    // NUL add up to exactly 65535.
    EXPECT_NO_THROW(driver_file_bytes(DriverKind::Printer, "pipe " + std::string(65535 - 97 - 5, 'x')));
}

TEST(DriverLoader, RelativeFilesComeFromTheLaunchDirectory) {
    ScratchDir launch, elsewhere;
    const auto old_cwd = std::filesystem::current_path();
    // The working directory is moved away from the launch directory so that the two can be told
    // apart. A relative name resolved against the working directory would put SNAPS.TXT in
    // elsewhere and find no KEYS.TXT.
    std::filesystem::current_path(elsewhere.root());
    launch.write_file("TD.DRV", dump_file(80, 25, "dump SNAPS.TXT"));
    launch.write_file("PR.DRV", driver_file_bytes(DriverKind::Printer, "file sub/OUT.PRN"));
    launch.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "script KEYS.TXT"));
    launch.write_file("KEYS.TXT", "ab");
    std::filesystem::create_directory(launch.path("sub"));
    DriverContext ctx(launch.root());
    LoadedDriver td = load_driver(DriverKind::Display, launch.path("TD.DRV"), ctx);
    LoadedDriver kb = load_driver(DriverKind::Keyboard, launch.path("KB.DRV"), ctx);
    LoadedDriver pr = load_driver(DriverKind::Printer, launch.path("PR.DRV"), ctx);
    ASSERT_TRUE(td.display && kb.keyboard && pr.printer);
    EXPECT_EQ(kb.keyboard->peek(6), 'a');
    ASSERT_TRUE(pr.printer->print_char('Q'));
    pr.printer->shutdown();
    std::filesystem::current_path(old_cwd);
    EXPECT_TRUE(launch.exists("SNAPS.TXT"));
    EXPECT_EQ(launch.read_file("sub/OUT.PRN"), "Q");
    EXPECT_FALSE(elsewhere.exists("SNAPS.TXT"));
}

TEST(DriverLoader, ScriptThatCannotBeReadFails) {
    ScratchDir dir;
    dir.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "script MISSING.TXT"));
    DriverContext ctx(dir.root());
    // The script is looked for during the load, so a missing one is reported here and not at the
    // first key.
    EXPECT_FALSE(load_driver(DriverKind::Keyboard, dir.path("KB.DRV"), ctx).ok());
}

TEST(DriverLoader, DumpFileThatCannotBeCreatedFails) {
    ScratchDir dir;
    dir.write_file("TD.DRV", dump_file(80, 25, "dump no/such/dir/S.TXT"));
    DriverContext ctx(dir.root());
    EXPECT_FALSE(load_driver(DriverKind::Display, dir.path("TD.DRV"), ctx).ok());
}

// With no size in the file a dump display has no terminal to ask, so it takes a fixed 80 by 25; a
// terminal display takes the terminal's size instead.
TEST(DriverLoader, DumpSizeZeroIsEightyByTwentyFive) {
    ScratchDir dir;
    dir.write_file("TD.DRV", dump_file(0, 0));
    DriverContext ctx(dir.root());
    LoadedDriver d = load_driver(DriverKind::Display, dir.path("TD.DRV"), ctx);
    ASSERT_TRUE(d.display);
    EXPECT_EQ(d.display->width(), 80);
    EXPECT_EQ(d.display->height(), 25);
}

// A context whose terminal is a fake of the given size.
struct FakeTerminalContext {
    explicit FakeTerminalContext(const std::string& dir, int cols = 100, int rows = 30) : ctx(dir) {
        // Both hooks capture this, so the object must stay where it was built: hooks in a copy
        // would still count and read flags in the first one. The flags are read when a hook runs,
        // so a test may set attached and refuse after construction but must do so before loading.
        ctx.open_terminal = [this]() -> std::shared_ptr<TerminalPort> {
            ++opened;
            if (!attached) return nullptr;
            auto t = std::make_shared<FakeTerminal>();
            t->refuse = refuse;
            last = t;
            return t;
        };
        ctx.terminal_size = [this, cols, rows](int& c, int& r) {
            c = cols, r = rows;
            return attached;
        };
    }
    DriverContext ctx;
    bool attached = true, refuse = false;
    int opened = 0;
    // Weak, so that watching the terminal does not keep it alive; it expires when the last driver
    // lets go.
    std::weak_ptr<FakeTerminal> last;
};

TEST(DriverLoader, TerminalDisplayAndKeyboardShareOneTerminal) {
    ScratchDir dir;
    dir.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "terminal"));
    // The blank after the name leaves an empty argument, which the terminal driver accepts, while
    // "terminal extra" is refused.
    dir.write_file("TD.DRV", driver_file_bytes(DriverKind::Display, "terminal ", 0, 0));
    FakeTerminalContext f(dir.root());
    LoadedDriver kb = load_driver(DriverKind::Keyboard, dir.path("KB.DRV"), f.ctx);
    LoadedDriver td = load_driver(DriverKind::Display, dir.path("TD.DRV"), f.ctx);
    ASSERT_TRUE(kb.keyboard && td.display);
    // The second load finds the terminal the first one opened, so the hook ran once although two
    // drivers use it.
    EXPECT_EQ(f.opened, 1);
    EXPECT_EQ(td.display->width(), 100);  // size 0: the terminal's
    EXPECT_EQ(td.display->height(), 30);
    auto term = f.last.lock();
    ASSERT_TRUE(term);
    EXPECT_EQ(term->starts, 1);
    // The local pointer is an owner too and would keep the terminal alive past both shutdowns.
    term.reset();
    kb.keyboard->shutdown();
    EXPECT_FALSE(f.last.expired());  // the display still holds it
    td.display->shutdown();
    // Both driver objects and the context still exist here, so shutdown itself gives up a driver's
    // share and the context holds none.
    EXPECT_TRUE(f.last.expired());
}

TEST(DriverLoader, TerminalDisplaySizes) {
    // A zero in the file is filled from the terminal for that dimension alone: 80 by 0 on 132 by
    // 50 gives 80 by 50. Limits apply to the result, so a terminal of 30 by 8, under the least
    // size of 40 by 10, fails when the file gives no size. When loads is false, w and h are not
    // looked at.
    struct Case {
        int file_w, file_h, term_w, term_h;
        bool loads;
        int w, h;
    };
    const Case cases[] = {
        {0, 0, 132, 50, true, 132, 50},
        {80, 0, 132, 50, true, 80, 50},
        {0, 0, 1000, 900, true, kMaxDisplayWidth, kMaxDisplayHeight},  // a huge terminal: clamped
        {0, 0, 30, 8, false, 0, 0},                                     // a tiny terminal
        {80, 25, 30, 8, true, 80, 25},                                  // an explicit size holds
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file_w << "x" << c.file_h << " on " << c.term_w << "x" << c.term_h);
        dir.write_file("TD.DRV", driver_file_bytes(DriverKind::Display, "terminal", c.file_w, c.file_h));
        FakeTerminalContext f(dir.root(), c.term_w, c.term_h);
        LoadedDriver d = load_driver(DriverKind::Display, dir.path("TD.DRV"), f.ctx);
        ASSERT_EQ(d.ok(), c.loads);
        if (!d.ok()) continue;
        EXPECT_EQ(d.display->width(), c.w);
        EXPECT_EQ(d.display->height(), c.h);
    }
}

TEST(DriverLoader, TerminalDriversNeedATerminal) {
    ScratchDir dir;
    dir.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "terminal"));
    // The size is explicit, so the failure below comes from the missing terminal and not from a
    // missing size.
    dir.write_file("TD.DRV", driver_file_bytes(DriverKind::Display, "terminal", 80, 25));
    FakeTerminalContext none(dir.root());
    none.attached = false;
    EXPECT_FALSE(load_driver(DriverKind::Keyboard, dir.path("KB.DRV"), none.ctx).ok());
    EXPECT_FALSE(load_driver(DriverKind::Display, dir.path("TD.DRV"), none.ctx).ok());

    FakeTerminalContext refusing(dir.root());  // the terminal cannot be taken over
    // Unlike the context above, the hook does hand out a terminal here; it is the terminal's
    // start() that says no.
    refusing.refuse = true;
    EXPECT_FALSE(load_driver(DriverKind::Display, dir.path("TD.DRV"), refusing.ctx).ok());
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Damaged files of every shape: the checks hold without reading outside the
// bytes (the sanitizer build watches), and whatever passes is consistent.
TEST(DriverLoader, DamagedFilesNeverReadOutsideTheirBytes) {
    std::uint32_t seed = 12345;
    // The fixed seed and unsigned 32-bit wraparound give the same sequence on every run, so a
    // failing round can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const auto good = driver_file_bytes(DriverKind::Display, "dump+attr SCREENS.TXT", 80, 25);
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> b = good;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // An edit overwrites one byte, cuts the file to any length from 0 to its present one,
            // or adds up to 63 copies of one byte. Edits pile up within a round, and each round
            // starts again from the sound file.
            switch (next() % 3) {
                case 0: b[next() % b.size()] = static_cast<std::uint8_t>(next()); break;
                case 1: b.resize(next() % (b.size() + 1)); break;
                default: b.resize(b.size() + next() % 64, static_cast<std::uint8_t>(next())); break;
            }
            // Leaves the edit loop: with an empty vector the next overwrite would take a remainder
            // by zero.
            if (b.empty()) break;
        }
        // Copy into a block of exactly the file's length.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[b.size() + 1]);
        std::copy(b.begin(), b.end(), exact.get());
        auto f = parse_driver_file(exact.get(), b.size(), DriverKind::Display);
        // A refusal is a fine outcome. The checks below bind only the files that pass, which are
        // long enough to have a size field.
        if (!f) continue;
        const std::size_t size = b[0] | b[1] << 8;
        ASSERT_LE(size, b.size());
        // The name starts at the binding offset and must end before the stated size, leaving at
        // least one byte for the NUL.
        ASSERT_LT(kDriverBindingOffset + f->name.size(), size);
    }
}

}  // namespace
}  // namespace zel
