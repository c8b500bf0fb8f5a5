// The run every translator makes: the output goes to a temporary file
// beside the target and takes its name only after a complete conversion.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "translators/translator_run.h"

namespace zel::translators {
namespace {

namespace fs = std::filesystem;

// Each text is different, so the message alone tells which check stopped a run. The last takes the
// output's name twice.
constexpr FileMessages kTexts = {"cannot open %s", "same file %s", "cannot create %s", "write error",
                                 "%s exists; give %s"};

// Host calls that fail: a write once `write_room` bytes have gone out, fsync always.
std::size_t write_room = 0;
// Takes what still fits and returns that count, as a nearly full disk does. With room for 70000, a
// write of 60000 goes out whole, a second one of 60000 writes 10000, and the third fails with
// ENOSPC.
ssize_t write_until_full(int fd, const void* buf, size_t n) {
    if (write_room == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t take = n < write_room ? n : write_room;
    write_room -= take;
    return ::write(fd, buf, take);
}
int failing_fsync(int) {
    errno = EIO;
    return -1;
}

// Each test starts with an input and an old output file in a fresh directory. run() keeps the
// messages in msg_ and notes in ran_ whether the conversion was reached at all.
class TranslatorRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write_file("in.txt", "input");
        dir_.write_file("out.wks", "old contents");
    }
    std::string path(const std::string& rel) const { return dir_.path(rel); }

    // Runs a conversion that writes `bytes` in pieces of 1000 and ends with `outcome`.
    int run(const OutputName& out, const std::string& bytes, Outcome outcome = Outcome::Converted,
            HostWriteCalls calls = HostWriteCalls::standard()) {
        // Cleared for each run, so a test that makes several sees just the latest one's messages
        // and flag.
        msg_.text.clear();
        ran_ = false;
        const std::string before = dir_.read_file("out.wks");
        return run_translator(
            path("in.txt"), out, kTexts, msg_,
            [&](ByteReader&, Output& o) {
                ran_ = true;
                // While the conversion runs the old file is untouched.
                EXPECT_TRUE(dir_.read_file("out.wks") == before);
                // The last piece may be shorter: "new" goes out as one piece of 3 bytes, 200000
                // bytes as 200 full ones.
                for (std::size_t at = 0; at < bytes.size(); at += 1000)
                    o.put(bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at));
                // The results of put aren't looked at, so a write that failed earlier has to show
                // here. The message differs from the one in kTexts, which tells a failure inside
                // the conversion from one after it.
                if (!o.flush()) {
                    msg_.line("the conversion's write error");
                    return Outcome::Failed;
                }
                return outcome;
            },
            nullptr, calls);
    }

    zel::testing::ScratchDir dir_;
    StringMessages msg_;
    bool ran_ = false;
};

using Names = std::vector<std::string>;

TEST_F(TranslatorRun, ACompleteConversionReplacesTheFileKeepingItsPermissions) {
    // Under the common umask of 022 a new file would get 644, so finding 640 again shows that the
    // mode was carried over from the old file.
    fs::permissions(path("out.wks"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string bytes(200000, 'n');   // more than the output's buffer
    EXPECT_EQ(run({path("out.wks")}, bytes), kConverted);
    EXPECT_EQ(msg_.text, "");
    EXPECT_TRUE(dir_.read_file("out.wks") == bytes);
    EXPECT_EQ(dir_.names(), (Names{"in.txt", "out.wks"}));   // no temporary file left
    EXPECT_EQ(fs::status(path("out.wks")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Complete, with reports: the output is kept and the status is 1.
    EXPECT_EQ(run({path("out.wks")}, "reported", Outcome::Reported), kFailed);
    EXPECT_EQ(dir_.read_file("out.wks"), "reported");
}

// The failures come at three stages: the conversion gives up, a write fails under it, or fsync
// fails after it has succeeded. For the first no message is expected, since reporting is left to
// the conversion; the last gets the write error from kTexts.
TEST_F(TranslatorRun, AnyFailureLeavesTheOldFileAndNoTemporaryFile) {
    const std::string bytes(200000, 'n');
    struct Case {
        const char* what;
        Outcome outcome;
        HostWriteCalls calls;
        std::size_t room;
        const char* messages;
    } cases[] = {
        {"the conversion stops early", Outcome::Failed, HostWriteCalls::standard(), 0, ""},
        {"the disk fills while writing", Outcome::Converted, {&write_until_full, &::fsync}, 70000,
         "the conversion's write error\n"},
        {"the data cannot be made safe", Outcome::Converted, {&::write, &failing_fsync}, 0, "write error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row, as write_until_full uses it up. Rows with the real write take no
        // notice of it.
        write_room = c.room;
        EXPECT_EQ(run({path("out.wks")}, bytes, c.outcome, c.calls), kFailed);
        EXPECT_EQ(msg_.text, c.messages);
        EXPECT_EQ(dir_.read_file("out.wks"), "old contents");
        EXPECT_EQ(dir_.names(), (Names{"in.txt", "out.wks"}));
    }
    // A new name: nothing is left under it.
    EXPECT_EQ(run({path("new.wks")}, bytes, Outcome::Failed), kFailed);
    EXPECT_EQ(dir_.names(), (Names{"in.txt", "out.wks"}));
}

TEST_F(TranslatorRun, ANameTheProgramMadeNeverReplacesAFile) {
    const std::string out = path("out.wks");
    // The false marks a name the program made; left out, as in the other tests, the name counts as
    // typed. ran_ shows that the refusal comes before the conversion starts.
    EXPECT_EQ(run({out, false}, "new"), kFailed);
    EXPECT_FALSE(ran_);
    EXPECT_EQ(msg_.text, out + " exists; give " + out + "\n");
    EXPECT_EQ(dir_.read_file("out.wks"), "old contents");
    // Not even a link to nothing.
    fs::create_symlink(path("nowhere"), path("dangling.wks"));
    EXPECT_EQ(run({path("dangling.wks"), false}, "new"), kFailed);
    EXPECT_FALSE(ran_);
    // A free name is written.
    EXPECT_EQ(run({path("free.wks"), false}, "new"), kConverted);
    EXPECT_EQ(dir_.read_file("free.wks"), "new");
}

TEST_F(TranslatorRun, ALinkKeepsPointingAtTheReplacedFile) {
    dir_.make_dir("real");
    dir_.write_file("real/target.wks", "old target");
    // The link's target is relative and counts from the link's own directory, not from where the
    // test runs.
    fs::create_symlink("real/target.wks", path("link.wks"));
    EXPECT_EQ(run({path("link.wks")}, "through the link"), kConverted);
    // A rename onto the link would have left a regular file here and the old target unchanged. The
    // listing of "real" shows that no temporary file stays beside the target either.
    EXPECT_TRUE(fs::is_symlink(path("link.wks")));
    EXPECT_EQ(dir_.read_file("real/target.wks"), "through the link");
    EXPECT_EQ(dir_.names("real"), (Names{"target.wks"}));
}

// A device can't be swapped for a finished file, so the bytes go straight to it. On /dev/full the
// conversion's own flush therefore fails, and its message is the only one.
TEST_F(TranslatorRun, ADeviceIsWrittenToAndNeverReplaced) {
    EXPECT_EQ(run({"/dev/null"}, "bytes"), kConverted);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(run({"/dev/full"}, "bytes"), kFailed);
    EXPECT_EQ(msg_.text, "the conversion's write error\n");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(TranslatorRun, FilesThatCannotBeHad) {
    // Called directly, because run() has its input fixed as in.txt.
    EXPECT_EQ(run_translator(path("missing"), {path("x.wks")}, kTexts, msg_,
                             [](ByteReader&, Output&) { return Outcome::Converted; }),
              kFailed);
    EXPECT_EQ(msg_.text, "cannot open " + path("missing") + "\n");
    EXPECT_EQ(run({path("no/such/dir/x.wks")}, "new"), kFailed);
    EXPECT_EQ(msg_.text, "cannot create " + path("no/such/dir/x.wks") + "\n");
    dir_.make_dir("adir.wks");
    EXPECT_EQ(run({path("adir.wks")}, "new"), kFailed);
    EXPECT_EQ(msg_.text, "cannot create " + path("adir.wks") + "\n");
    // The input under another name.
    EXPECT_EQ(run({path("./in.txt")}, "new"), kFailed);
    EXPECT_EQ(msg_.text, "same file " + path("./in.txt") + "\n");
    EXPECT_EQ(dir_.read_file("in.txt"), "input");
    // Each run() clears the flag, so this speaks for the last one: the conversion never began.
    EXPECT_FALSE(ran_);
}

}  // namespace
}  // namespace zel::translators
