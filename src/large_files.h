// SPDX-License-Identifier: MIT
#pragma once

// 64-bit file offsets (off_t, fstat, fseeko) where the C library makes them
// 32-bit unless asked: 32-bit Linux and MinGW. Without them an answer past
// 2 GiB can't even be opened there. Asked for before the first system header
// of the file that makes the calls; the single files put this first.

#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64  // NOLINT(bugprone-reserved-identifier): the C library's own switch
#endif
