// Reading a file to its end from the size the system told before: one read for a file that did
// not change, and every byte, no more than the limit allows, when it did or when reads come short.

#include "platform_reading.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace rivlo::core::platform::detail {
namespace {

struct ReadCase
{
    const char* what;
    std::size_t length;     // bytes the file holds when read
    std::uint64_t told;     // the size told before reading
    std::size_t limit;      // readToEnd's limit
    std::size_t mostAtOnce; // the most one read gives
    std::size_t reads;      // the reads expected, the one that gives nothing included
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReadingToTheEnd : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadingToTheEnd, ReadsEveryByteUpToTheLimitWithTheReadsItNeeds)
{
    const ReadCase& c = GetParam();
    std::string file(c.length, '\0');
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<char>('a' + i % 26);
    }
    std::size_t at = 0;
    std::size_t reads = 0;
    std::size_t largestAsked = 0;
    std::string bytes;
    const bool read = readToEnd(c.told, c.limit, bytes, [&](char* into, std::size_t count) -> long long {
        ++reads;
        largestAsked = std::max(largestAsked, at + count);
        const std::size_t n = std::min({count, c.mostAtOnce, file.size() - at});
        file.copy(into, n, at);
        at += n;
        return static_cast<long long>(n);
    });
    ASSERT_TRUE(read);
    if (c.length <= c.limit) {
        EXPECT_EQ(bytes, file);
    } else {
        EXPECT_GT(bytes.size(), c.limit);
        EXPECT_EQ(bytes, file.substr(0, bytes.size()));
    }
    EXPECT_LE(largestAsked, c.limit + kReadPiece);
    EXPECT_EQ(reads, c.reads);
}

constexpr std::size_t kAll = static_cast<std::size_t>(-1);
constexpr std::size_t kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingToTheEnd,
    ::testing::Values(
        // A file as large as it was told ends where one read stops short of the byte asked beyond it.
        ReadCase{"AsTold", 1088, 1088, kMiB, kAll, 1},
        ReadCase{"LargerThanAPieceAsTold", 100000, 100000, kMiB, kAll, 1}, ReadCase{"EmptyAsTold", 0, 0, kMiB, kAll, 1},
        // Grown or shrunk since, or told no size (as the files of /proc are): read until nothing comes.
        ReadCase{"GrownSince", 40000, 1088, kMiB, kAll, 5}, ReadCase{"ShrunkSince", 500, 1088, kMiB, kAll, 2},
        ReadCase{"ToldNoSize", 1421, 0, kMiB, kAll, 2}, ReadCase{"EmptiedSince", 0, 1088, kMiB, kAll, 1},
        // Reads that come short before the end go on to it.
        ReadCase{"ShortReads", 1088, 1088, kMiB, 100, 11},
        // Past the limit reading stops, holding at most a piece more than it.
        ReadCase{"LargerThanTheLimitAsTold", 5000, 5000, 1000, kAll, 1},
        ReadCase{"LargerThanTheLimitGrownSince", 90000, 10, 1000, kAll, 2},
        ReadCase{"LargerThanTheLimitToldNoSize", 90000, 0, 1000, kAll, 1},
        ReadCase{"AsLargeAsTheLimit", 1000, 1000, 1000, kAll, 1}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(ReadingToTheEnd, AFailedReadStopsWithTheBytesReadSoFar)
{
    int reads = 0;
    std::string bytes;
    const bool read = readToEnd(100, kMiB, bytes, [&](char* into, std::size_t) -> long long {
        if (++reads > 1) {
            return -1;
        }
        std::fill_n(into, 40, 'x');
        return 40;
    });
    EXPECT_FALSE(read);
    EXPECT_EQ(bytes, std::string(40, 'x'));
}

} // namespace
} // namespace rivlo::core::platform::detail
