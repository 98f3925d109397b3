/*
 * Checks that a buffer regroups pieces of any size into full blocks and hands each to a callback,
 * with flush passing on the shorter remainder. The parameterized test joins the blocks again and
 * compares them with the input; the last test has the callback refuse a block and expects the
 * buffer to stay failed.
 */
#include "platform/net/HttpBlockBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bs {
namespace {

struct Pieces {
    const char* name;
    std::vector<std::size_t> sizes;
};

class HttpBlockBufferTest : public testing::TestWithParam<Pieces> {};

TEST_P(HttpBlockBufferTest, EveryBlockButTheLastIsFullAndNothingIsLostOrReordered) {
    constexpr std::size_t block = HttpBlockBuffer::defaultBlockSize;
    std::string input;
    std::vector<std::string> blocks;
    HttpBlockBuffer buffer([&](std::string_view b) {
        blocks.emplace_back(b);
        return true;
    });
    for (std::size_t size : GetParam().sizes) {
        std::string piece(size, '\0');
        // The pattern repeats every 253 bytes, which does not divide the block size (262144 leaves
        // 36), so swapped full blocks would change the output.
        for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<char>((input.size() + i) * 7 % 253);
        input += piece;
        ASSERT_TRUE(buffer.append(piece));
    }
    ASSERT_TRUE(buffer.flush());

    std::string output;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i + 1 < blocks.size()) {
            EXPECT_EQ(blocks[i].size(), block) << "block " << i;
        }
        // Flushing with nothing pending must not produce an empty block, as after exactly 256 KiB
        // or no input at all.
        EXPECT_FALSE(blocks[i].empty());
        output += blocks[i];
    }
    EXPECT_EQ(output, input);
    // Rounds up: 3 * 262144 + 5 bytes make four blocks, and zero bytes make none.
    EXPECT_EQ(blocks.size(), (input.size() + block - 1) / block);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpBlockBufferTest,
                         testing::Values(Pieces{"CurlSizedPieces", std::vector<std::size_t>(40, 16 * 1024)},
                                         Pieces{"ExactlyOneBlock", {256 * 1024}},
                                         Pieces{"OneByteOver", {256 * 1024 + 1}},
                                         Pieces{"OnePieceOfManyBlocks", {3 * 256 * 1024 + 5}},
                                         Pieces{"UnevenPieces", {1, 16383, 100000, 200000, 7, 262144, 3}},
                                         Pieces{"Nothing", {}}, Pieces{"EmptyPieces", {0, 0, 10, 0}}),
                         [](const testing::TestParamInfo<Pieces>& info) {
                             return std::string(info.param.name);
                         });

TEST(HttpBlockBufferFailureTest, AFailedWriteStopsTheBuffer) {
    int calls = 0;
    HttpBlockBuffer buffer(
        [&](std::string_view) {
            ++calls;
            return false;
        },
        4);
    // With a block size of 4 this input holds two blocks, but the refusal of "abcd" must keep
    // "efgh" from being offered. The later append and flush fail without calling the callback
    // again.
    EXPECT_FALSE(buffer.append("abcdefgh"));
    EXPECT_TRUE(buffer.failed());
    EXPECT_FALSE(buffer.append("more"));
    EXPECT_FALSE(buffer.flush());
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace bs
