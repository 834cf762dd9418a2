// SPDX-License-Identifier: MIT
#include "letter_counts.h"

bool read_counts(input_file& in, letter_counts& c) {
    c = letter_counts{};
    for (int i = 0; i < 26; ++i) {
        std::int32_t& n = c.cnt[static_cast<std::size_t>(i)];
        in.skip_space();
        const int_read r = read_int(in, n);  // a failed read leaves n at 0
        c.read += r != int_read::none;
        c.odd += n % 2;
        c.total += n;
        if (c.fault == test_fault::none && (n < 0 || r == int_read::clamped)) {
            c.fault = n < 0 ? test_fault::negative : test_fault::too_large;
            c.fault_letter = i;
        }
    }
    // Fewer integers than letters says more about the test than a bad value does.
    if (c.read < 26) c.fault = test_fault::too_few;
    else if (c.fault == test_fault::none && c.total > INT32_MAX) {
        c.fault = test_fault::too_large;
        c.fault_letter = -1;  // the sum, not one count
    }
    return !in.failed();
}
