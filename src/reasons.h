// SPDX-License-Identifier: MIT
#pragma once

// Why a rejected answer is wrong. The scans of answer_check.cpp decide and
// hand back what they saw where they stopped; these functions only name the
// fault from that, after the scan has returned, reading again at most the
// block of pairs around it. They fill a verdict's facts, never its outcome.
//
// The fault named is the first in the scan's order. A file is scanned
// outside in, so that is the outermost pair at fault; a stream front to
// back, so its first byte that is not a letter in the front half, else the
// innermost pair at fault. Around that pair, in its 64 KiB-aligned block of
// pairs (the window), a token end (whitespace or the end of the file) comes
// first; else the pair's front byte if it is not a letter, else its back
// byte, else the two differing.

#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "verdict.h"

// Where a scan stopped at a fault.
enum class scan_side : std::uint8_t {
    file_pairs,     // a file's block of pairs, whose two sides are not mirrored letters
    file_middle,    // a file's middle byte, of an odd stretch: no letter, or missing
    stream_front,   // a stream's front half: a byte that is not a letter, or its end
    stream_middle,  // a stream's middle byte, of an odd stretch: the same
    stream_back,    // a stream's back half: a byte that is not the letter it mirrors, or its end
};

// What a scan saw where it stopped at a fault: the block in hand there.
// Plain data: the pointers are into the answer's buffers or the scan's
// mirror buffer, which keep those bytes until the answer is read again.
// Kept small: it is in check_palindrome's frame all through the scan.
struct scan_fault {
    std::int64_t at;  // position of the block's first byte, counted from the token's
    // The block's bytes: a file's front bytes of the pairs, or the bytes a
    // stream read.
    const unsigned char* p;
    // For file_pairs, the k bytes at the far end that mirror p (nullptr when
    // they could not be read whole); for stream_back, the k held letters
    // that p must mirror.
    const unsigned char* mirror;
    std::uint32_t k;  // bytes in the block, at most one read block; 0 when the answer ended there
    scan_side side;
};

// Whether the token starts with a leading number of -1 (a minus, zeros, a
// 1 and no further digit), judged from its first 64 bytes without consuming
// them: looked at before the scan moves past them.
bool reads_minus_one(input_file& ans);
// The same for the k bytes at p, the token's first 64 or, where the answer
// ends sooner, all of them.
bool reads_minus_one(const unsigned char* p, std::size_t k);

// The reason for the fault f met by the scan of the n bytes from file
// offset base: sets v.why to too_short, not_a_letter or pair_differs and
// the facts that go with it, or to unreadable when the window can't be
// read again or no longer shows a fault (the file changed while judged).
void name_fault(input_file& ans, std::int64_t base, std::int64_t n, const scan_fault& f, verdict& v);

// Whether a token byte is at file offset off: for an accepted palindrome,
// whether its token goes on past the examined bytes. Reads that one byte,
// at its offset or as the next byte of a stream.
bool goes_on(input_file& ans, std::int64_t off);
