#include "letter_counts.h"

bool read_counts(input_file& in, letter_counts& c) {
    c = letter_counts{};
    for (std::int32_t& n : c.cnt) {
        in.skip_space();
        read_int(in, n);  // a failed read leaves n at 0
        c.odd += n % 2;
        c.total += n;
    }
    return !in.failed();
}
