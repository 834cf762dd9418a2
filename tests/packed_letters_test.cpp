// SPDX-License-Identifier: MIT
// The piped answer's held half: letters added in pieces of any size come
// back the same from any position, in pieces of any size.

#include <gtest/gtest.h>

#include <string>

#include "packed_letters.h"
#include "verdict_table.h"

namespace {

// Fills a packed_letters piece by piece, reads ranges back through get and compares them with the
// source string, then checks that add refuses a letter past the limit given at construction.
TEST(packed_letters, gives_back_what_was_added_at_every_alignment) {
    std::string letters = palindrome_of(1000) + "abcdefghijklmnopqrstuvwxyz" + std::string(40, 'z') + std::string(40, 'a');
    for (const std::size_t piece : {1, 3, 7, 8, 9, 64, 1000, 4096}) {
        packed_letters held(letters.size());
        for (std::size_t at = 0; at < letters.size(); at += piece) {
            // The last piece is cut to what is left, so add never reads past the end of letters.
            const std::size_t k = std::min(piece, letters.size() - at);
            ASSERT_TRUE(held.add(reinterpret_cast<const unsigned char*>(letters.data() + at), k));
        }
        ASSERT_EQ(held.size(), letters.size());
        for (std::size_t from = 0; from < 20; ++from) {
            // Every range stays inside letters, at least 106 long: 17 from 19 ends at 36, and the
            // last length reaches exactly the final letter.
            for (const std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{17},
                                        letters.size() - from}) {
                std::string out(k, '?');
                held.get(from, k, reinterpret_cast<unsigned char*>(out.data()));
                EXPECT_EQ(out, letters.substr(from, k)) << "pieces of " << piece << ", " << k << " from " << from;
            }
        }
        held.release();
    }
}

TEST(packed_letters, holds_no_more_than_its_limit) {
    packed_letters held(10);
    const std::string letters(11, 'q');
    const auto* p = reinterpret_cast<const unsigned char*>(letters.data());
    // Ten letters fill the limit of 10 exactly, so one more must be refused.
    EXPECT_TRUE(held.add(p, 10));
    EXPECT_FALSE(held.add(p, 1));
    held.release();
}

}  // namespace
