#pragma once
// Drives A: (home) and B: (work) in a scratch directory of the test's own,
// with the launch directory in A: and B:\ current, as the program starts.
// The in-process session fixtures stand on it.
#include <unistd.h>

#include <string>

#include "platform/disk.h"
#include "platform/environment.h"
#include "support/scratch_dir.h"

namespace zel::testing {

struct ScratchDrives {
    ScratchDrives()
        : home_(tree_.make_dir("home")),
          work_(tree_.make_dir("work")),
          disk(fixed_environment({{"ZEL_DRIVE_A", home_}, {"ZEL_DRIVE_B", work_}})) {
        (void)chdir(home_.c_str());
        disk.record_launch_directory();
        disk.change_directory("B:\\");
    }

    CwdGuard cwd_;
    ScratchDir tree_;
    std::string home_, work_;
    Disk disk;
};

}  // namespace zel::testing
