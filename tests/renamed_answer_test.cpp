// SPDX-License-Identifier: MIT
// An answer whose path is swapped with another file's while it is judged:
// the checker must judge one file or the other, never the front half of one
// with the far end of the other. Run in every build, the stdio one included.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>

#include "test_files.h"

namespace {

TEST(renamed_answer, a_swap_while_judged_never_mixes_two_files) {
    const temp_dir dir;
    // Neither file is right for these counts; A's front half with B's far
    // end is: a 131072 letters, and nothing else.
    const std::string input = dir.write("input", counts({{'a', 131072}}));
    const std::string a = dir.write("a", std::string(65536, 'a') + std::string(65536, 'b'));
    const std::string b = dir.write("b", std::string(65536, 'b') + std::string(65536, 'a'));

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop.load()) {
            if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) swaps.fetch_add(1);
        }
    });
    int accepted = 0;
    int runs = 0;
    for (const char* program : {"16_checker", "16_checker_testlib", "16_checker_cms"}) {
        for (int i = 0; i < 150; ++i, ++runs) {
            const std::string name = program;
            const program_result r = name == "16_checker" ? run_program(name, {input, a})
                                     : name == "16_checker_testlib" ? run_program(name, {input, a, input})
                                                                    : run_program(name, {input, input, a});
            const bool yes = name == "16_checker_cms" ? r.out.rfind("1.0", 0) == 0 : r.status == 0;
            if (yes) ++accepted;
            ASSERT_TRUE(r.status == 0 || r.status == 1) << program << ": status " << r.status;
        }
    }
    stop.store(true);
    swapper.join();
    ASSERT_GT(swaps.load(), runs) << "the paths were hardly swapped: the test proves nothing";
    EXPECT_EQ(accepted, 0) << "of " << runs << " runs";
}

}  // namespace
