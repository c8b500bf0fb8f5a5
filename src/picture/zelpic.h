#pragma once
// zelpic PICFILE IMAGEFILE: a picture file turned into an SVG, PNG or PDF
// image (by IMAGEFILE's extension). The image is written beside its name
// first and takes the name only when it is complete, so a failure leaves
// any earlier file of that name as it was. Exit status 0 when the image
// was written, 1 after a failure (the input unreadable or not a picture,
// the image not writable), 2 for a usage error.
#include <cstdio>
#include <string>
#include <vector>

namespace zel::picture {

inline constexpr int kZelpicOk = 0, kZelpicFailed = 1, kZelpicUsageError = 2;

extern const char* const kZelpicUsageText;

int run_zelpic(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace zel::picture
