#pragma once

// How both implementations of readRegularFile() read a file they opened.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rivlo::core::platform::detail {

inline constexpr std::size_t kReadPiece = 16 * 1024;

// Reads an open regular file into `bytes` until its end or until more than `limit` bytes are in,
// holding at most `limit` + kReadPiece of them. `size` is the file's size as the system told it
// before reading. The first read asks for one byte more than that size: when it stops short exactly
// at that size, the file still has it and that was its end, so a file that did not change is read
// in one call. A file that grew or shrank meanwhile, or a short read elsewhere (some network and
// user-space file systems return less than asked), goes on reading until a read gives nothing.
//
// `read(into, count)` reads up to `count` bytes into `into` and gives how many it read (0 at the
// end) or a negative number when reading failed; it retries an interrupted read itself. Returns
// false when it failed, with the bytes read until then.
template <class Read> bool readToEnd(std::uint64_t size, std::size_t limit, std::string& bytes, Read read)
{
    const std::size_t expected = size < limit ? static_cast<std::size_t>(size) : limit;
    std::size_t have = 0;
    bool failed = false;
    while (have <= limit) {
        const std::size_t piece = size > 0 && have <= expected ? expected + 1 - have : kReadPiece;
        bytes.resize(have + piece);
        const long long n = read(bytes.data() + have, piece);
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        have += static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(n) < piece && have == size) {
            break;
        }
    }
    bytes.resize(have);
    return !failed;
}

} // namespace rivlo::core::platform::detail
