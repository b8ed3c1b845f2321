#pragma once

namespace kraeved::bench {

// The plainest use of libjpeg-turbo, the yardstick of the benchmarks: read the file, decode it
// at eighths/8 into a fresh 32-bit buffer, free it all. Returns false when the file cannot be
// read or decoded; the output size goes to outWidth/outHeight when given.
bool bareJpegDecode(const char *path, int eighths, unsigned *outWidth = nullptr,
                    unsigned *outHeight = nullptr);

} // namespace kraeved::bench
