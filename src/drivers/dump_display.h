#pragma once
// The dump display: no terminal. It keeps the screen image and, at each
// show, remembers it "as last shown"; a snapshot appends that screen to the
// dump file:
//
//   @@ screen N beeps B cursor X,Y
//   H lines of text (code page 437 as UTF-8, byte 0 as a blank, trailing
//   blanks removed)
//   with attributes: H lines of one digit per cell, trailing zeros removed
//
// N counts snapshots from 1, B the beeps since the previous snapshot, X,Y is
// the cursor as last shown (Y equal to the height when it is hidden).
#include <cstdio>
#include <memory>
#include <string>

#include "drivers/image_display.h"

namespace zel {

class DumpDisplay final : public ImageDisplay {
public:
    // Creates (truncates) the dump file; nullptr when it cannot be written.
    static std::unique_ptr<DumpDisplay> create(const std::string& path, int width, int height,
                                               bool with_attributes);
    ~DumpDisplay() override;

    bool init() override { return true; }
    void show() override { remember_shown(); }
    void beep() override { ++beeps_; }
    void shutdown() override;

    // Appends a snapshot of the screen as last shown; false when the file
    // could not be written.
    bool snapshot();
    // The text a snapshot would append now (without counting it).
    std::string snapshot_text() const;

private:
    DumpDisplay(std::FILE* file, int width, int height, bool with_attributes);

    int beeps_ = 0;
    int snapshots_ = 0;
    bool with_attributes_;
    std::FILE* file_;
};

}  // namespace zel
