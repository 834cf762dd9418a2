// SPDX-License-Identifier: MIT
#pragma once

// What the contestant's text is made from, apart from the rules, which
// never see it.

#include <cstdint>

#include "input_file.h"

// The first bytes of the answer's first token and what follows them, as
// read before any rule looks at the answer: what the contestant may be told
// is made from these alone, which are the same whatever the test.
struct answer_head {
    bool token = false;            // a token follows the leading whitespace
    unsigned char bytes[64] = {};  // the bytes from the token's first on
    std::uint8_t size = 0;         // how many: fewer than 64 only where the answer ends
};

// The answer's head: the first 64 bytes from the cursor, where read_answer
// left it, looked at without consuming them. It is read whatever the test,
// before the rules.
void read_head(input_file& ans, answer_head& h);
