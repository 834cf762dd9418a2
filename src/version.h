// SPDX-License-Identifier: MIT
#pragma once

// The checker's version and each program's name, kept in the executable as
// one plain string ("16_checker_kattis 1.0.0"), so that a jury can tell with
// `strings FILE | grep 16_checker` which checker judged.
//
// CHECKER_VERSION comes from the build: CMake's project(VERSION), passed as a
// definition, or the #define at the head of a single file.
#ifndef CHECKER_VERSION
#error "CHECKER_VERSION is not set: build with CMake, or compile a single file"
#endif

// "NAME VERSION"; a _contestant build is named so.
#ifdef CHECKER_CONTESTANT_TEXT
#define CHECKER_ID(base) base "_contestant " CHECKER_VERSION
#else
#define CHECKER_ID(base) base " " CHECKER_VERSION
#endif

// Kept in the executable even where nothing reads it (the silent checker).
#if defined(__GNUC__)
#define CHECKER_KEEP __attribute__((used))
#else
#define CHECKER_KEEP
#endif

// Each program defines it once, in its entry point:
//   const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker");
extern const char checker_id[];
