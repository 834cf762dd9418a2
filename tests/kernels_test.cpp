// SPDX-License-Identifier: MIT
// Every version of the answer-scan loops against the plain one, and the
// plain one against hand-checked results.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernel_sets.h"
#include "kernels_avx2.h"  // CHECKER_X86

namespace {

using bytes = std::vector<unsigned char>;

bytes from(const std::string& s) { return bytes(s.begin(), s.end()); }

std::vector<const kernel_set*> all_sets() {
    std::size_t n = 0;
    const kernel_set* s = kernel_sets(n);
    std::vector<const kernel_set*> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(&s[i]);
    return v;
}

const kernel_set& plain() { return *all_sets().front(); }

// Each test below runs once for each version built in, named after it; a
// version this CPU can't run is skipped, with the features it lacks in the
// log.
class Kernel : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        k = all_sets()[GetParam()];
        if (!kernel_supported(*k)) GTEST_SKIP() << k->name << " not run: this CPU lacks one of " << k->targets;
    }
    const kernel_set* k = nullptr;
};

std::string set_name(const ::testing::TestParamInfo<std::size_t>& info) { return all_sets()[info.param]->name; }

INSTANTIATE_TEST_SUITE_P(Versions, Kernel, ::testing::Range(std::size_t{0}, all_sets().size()), set_name);

bytes random_letters(std::size_t n, std::mt19937& rng) {
    std::uniform_int_distribution<int> d('a', 'z');
    bytes b(n);
    for (unsigned char& c : b) c = static_cast<unsigned char>(d(rng));
    return b;
}

// Lengths around the vector widths, the 16-vector folds and the 256-vector
// blocks of the wide versions, the caller's 64 KiB block and beyond.
std::vector<std::size_t> lengths() {
    std::vector<std::size_t> v;
    for (std::size_t n = 0; n <= 300; ++n) v.push_back(n);
    for (std::size_t edge : {511u, 512u, 1024u, 2048u, 4096u, 8192u, 16384u, 32768u, 65536u, 131072u}) {
        for (std::size_t d : {0u, 1u, 31u, 63u}) {
            v.push_back(edge - d);
            v.push_back(edge + d);
        }
    }
    v.push_back(65536u * 3 + 4097);
    return v;
}

// Non-letters that sit next to letters in the index arithmetic and tables:
// beside a..z, a letter with its top bit or bits 6-7 changed (which share
// its low 6 bits), and the other case.
const unsigned char near_letters[] = {
    0x60, 0x7b, 0x7c, 0x7f, 0x80, 0x81, 0xe1, 0xf0, 0xf1, 0xfa, 0xff, 0x00, 0x01, 0x10, 0x11,
    0x20, 0x09, 0x0a, 0x0d, 0x21, 0x40, 0x5b, 'A',  'M',  'P',  'Q',  'Z',  '0',  '9',  '{',
    0xa1, 0x3a, 0xba, 0x39, 0xb9, 0xf9, 0x29, 0xe9, 0x31, 0xf1, 0x38, 0xb8, 0x1a, 0x9a, 0xda};

TEST(KernelsPlain, HandCheckedResults) {
    const kernel_set& k = plain();
    EXPECT_STREQ(k.name, "plain");
    EXPECT_TRUE(kernel_supported(k));

    letter_tally t{};
    t[3] = 5;  // counts are added to what is there
    const bytes abc = from("abcazzd");
    ASSERT_TRUE(k.count_letters(abc.data(), abc.size(), t));
    const letter_tally want_abc{2, 1, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(t, want_abc);

    // Long enough for the four tables: 1000 q, 300 z, 1 m.
    bytes longer(1000, 'q');
    longer.insert(longer.end(), 300, 'z');
    longer.push_back('m');
    letter_tally u{};
    ASSERT_TRUE(k.count_letters(longer.data(), longer.size(), u));
    letter_tally want_long{};
    want_long['q' - 'a'] = 1000;
    want_long['z' - 'a'] = 300;
    want_long['m' - 'a'] = 1;
    EXPECT_EQ(u, want_long);
    longer[700] = '{';
    EXPECT_FALSE(k.count_letters(longer.data(), longer.size(), u));
    const std::string bads[] = {"ab`", "{", "aB", "a b", std::string("a\0b", 3), "a\xe1"};
    for (const std::string& bad : bads) {
        const bytes b = from(bad);
        letter_tally v{};
        EXPECT_FALSE(k.count_letters(b.data(), b.size(), v)) << bad;
    }
    letter_tally none{};
    EXPECT_TRUE(k.count_letters(abc.data(), 0, none));
    EXPECT_EQ(none, letter_tally{});

    const bytes f = from("abcdefghijklm"), r = from("mlkjihgfedcba");
    EXPECT_TRUE(k.mirrored(f.data(), r.data(), f.size()));
    EXPECT_FALSE(k.mirrored(f.data(), f.data(), f.size()));
    EXPECT_TRUE(k.mirrored(f.data(), f.data(), 1));
    EXPECT_TRUE(k.mirrored(f.data(), r.data(), 0));
    const bytes pal = from("racecar");
    EXPECT_TRUE(k.mirrored(pal.data(), pal.data(), pal.size()));

    const bytes ws = from(" \t\n\v\f\r x");
    EXPECT_EQ(k.space_run(ws.data(), ws.size()), 7u);
    EXPECT_EQ(k.space_run(ws.data(), 3), 3u);
    EXPECT_EQ(k.space_run(ws.data() + 7, 1), 0u);
    const bytes misses = from("\x08\x0e\x1f\x21\xa0\x85");
    for (std::size_t i = 0; i < misses.size(); ++i) {
        EXPECT_EQ(k.space_run(misses.data() + i, 1), 0u) << i;
    }
    const unsigned char zero = 0;
    EXPECT_EQ(k.space_run(&zero, 1), 0u);

    // Letter i at bits 5i: a..h are codes 0..7, z..s codes 25..18.
    const bytes letters = from("abcdefghzyxwvuts");
    bytes packed(10);
    k.pack_letters(letters.data(), letters.size(), packed.data());
    EXPECT_EQ(packed, (bytes{0x20, 0x88, 0x41, 0x8a, 0x39, 0x19, 0x5f, 0x5b, 0xe9, 0x94}));
    bytes back(16);
    k.unpack_letters(packed.data(), 16, back.data());
    EXPECT_EQ(back, letters);
}

// What each target attribute name asks of the CPU and the system.
std::uint32_t features_of_target(const std::string& t) {
    const std::uint32_t avx512 = feature_ymm_state | feature_zmm_state;
    if (t == "popcnt") return feature_popcnt;
    if (t == "avx2") return feature_avx2 | feature_ymm_state;
    if (t == "avx512f") return feature_avx512f | avx512;
    if (t == "avx512bw") return feature_avx512bw | avx512;
    if (t == "avx512vbmi") return feature_avx512vbmi | avx512;
    if (t == "avx512bitalg") return feature_avx512bitalg | avx512;
    if (t == "gfni") return feature_gfni;
    ADD_FAILURE() << "no feature known for the target " << t;
    return ~0u;
}

// Each version needs at least what its loops are compiled for.
TEST(KernelSets, FeaturesCoverTargets) {
    for (const kernel_set* k : all_sets()) {
        std::uint32_t used = 0;
        std::string targets = k->targets;
        std::size_t at = 0;
        while (at < targets.size()) {
            std::size_t comma = targets.find(',', at);
            if (comma == std::string::npos) comma = targets.size();
            used |= features_of_target(targets.substr(at, comma - at));
            at = comma + 1;
        }
        EXPECT_EQ(used & ~k->features, 0u) << k->name << " is compiled for " << k->targets;
    }
}

// For every feature missing alone, the version picked needs nothing
// missing: the words of a CPU that has everything else, less one cpuid bit
// (or one register state the system does not save).
TEST(KernelSets, DispatchNeedsNothingMissing) {
    struct missing {
        const char* name;
        std::uint32_t leaf1_ecx, leaf7_ebx, leaf7_ecx;  // the bit cleared
        bool ymm, zmm;                                  // the state not saved
        std::uint32_t feature;
    };
    const missing table[] = {
        {"popcnt", 1u << 23, 0, 0, false, false, feature_popcnt},
        {"avx2", 0, 1u << 5, 0, false, false, feature_avx2},
        {"avx512f", 0, 1u << 16, 0, false, false, feature_avx512f},
        {"avx512bw", 0, 1u << 30, 0, false, false, feature_avx512bw},
        {"avx512vbmi", 0, 0, 1u << 1, false, false, feature_avx512vbmi},
        {"gfni", 0, 0, 1u << 8, false, false, feature_gfni},
        {"avx512bitalg", 0, 0, 1u << 12, false, false, feature_avx512bitalg},
        {"ymm state", 0, 0, 0, true, false, feature_ymm_state},
        {"zmm state", 0, 0, 0, false, true, feature_zmm_state},
    };
    const cpu_words everything{~0u, ~0u, ~0u, true, true};
    const std::vector<const kernel_set*> sets = all_sets();
    EXPECT_EQ(&kernels_for(cpu_features_of(everything)), sets.back()) << "a CPU with everything runs the widest";
    EXPECT_EQ(&kernels_for(0), sets.front()) << "a CPU with nothing runs the plain loops";
    for (const missing& m : table) {
        const cpu_words w{~m.leaf1_ecx, ~m.leaf7_ebx, ~m.leaf7_ecx, !m.ymm, !m.zmm};
        const std::uint32_t have = cpu_features_of(w);
        EXPECT_EQ(have & m.feature, 0u) << "a CPU without " << m.name << " is said to have it";
        const kernel_set& k = kernels_for(have);
        EXPECT_EQ(k.features & ~have, 0u) << "without " << m.name << ", " << k.name << " is picked";
        EXPECT_EQ(k.features & m.feature, 0u) << "without " << m.name << ", " << k.name << " is picked";
    }
}

TEST(KernelSets, PlainFirstAndDispatchAgrees) {
    const std::vector<const kernel_set*> sets = all_sets();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ(sets.front()->name, "plain");
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            EXPECT_STRNE(sets[i]->name, sets[j]->name);
        }
    }
#if CHECKER_X86
    EXPECT_GE(sets.size(), 3u);  // avx2 and avx512bw are built in on x86-64
#else
    EXPECT_EQ(sets.size(), 1u);  // elsewhere, and in the plain build, the plain loops alone
#endif
    for (const kernel_set* k : sets) {
        std::printf("[          ] %s %s\n", k->name, kernel_supported(*k) ? "runs here" : "not run here");
    }

    // The public entry points give what plain gives.
    std::mt19937 rng(7);
    bytes b = random_letters(70001, rng);
    letter_tally want{}, got{};
    ASSERT_TRUE(plain().count_letters(b.data(), b.size(), want));
    ASSERT_TRUE(count_letters(b.data(), b.size(), got));
    EXPECT_EQ(got, want);
    bytes r(b.rbegin(), b.rend());
    EXPECT_TRUE(mirrored(b.data(), r.data(), b.size()));
    letter_tally both{};
    EXPECT_TRUE(count_mirrored(b.data(), r.data(), b.size(), both));
    EXPECT_EQ(both, want);
    r[5] ^= 1;
    EXPECT_FALSE(mirrored(b.data(), r.data(), b.size()));
    EXPECT_FALSE(count_mirrored(b.data(), r.data(), b.size(), both));
    bytes ws(5000, ' ');
    ws[4321] = 'x';
    EXPECT_EQ(space_run(ws.data(), ws.size()), 4321u);
    b[69999] = 'A';
    EXPECT_FALSE(count_letters(b.data(), b.size(), got));
}

TEST_P(Kernel, CountMatchesPlain) {
    std::mt19937 rng(1);
    const std::size_t big = 65536u * 3 + 4097 + 3;
    const bytes buf = random_letters(big, rng);
    for (std::size_t n : lengths()) {
        for (std::size_t off : {0u, 1u, 3u}) {
            ASSERT_LE(off + n, buf.size());
            letter_tally want{}, got{};
            for (std::size_t i = 0; i < 26; ++i) want[i] = got[i] = std::int64_t{1000003} * (i + 1);  // added to
            ASSERT_TRUE(plain().count_letters(buf.data() + off, n, want));
            ASSERT_TRUE(k->count_letters(buf.data() + off, n, got)) << n << " at +" << off;
            ASSERT_EQ(got, want) << n << " at +" << off;
        }
    }
    // Every offset within a 64-byte line, at the edges of the 1 KiB steps
    // and 16 KiB blocks of the VBMI version.
    for (std::size_t off = 0; off < 64; ++off) {
        for (std::size_t n : {1023u, 1024u, 1025u, 4159u, 16383u, 16384u, 16385u, 32768u + 1024u, 65537u}) {
            letter_tally want{}, got{};
            want[25] = got[25] = 5;
            ASSERT_TRUE(plain().count_letters(buf.data() + off, n, want));
            ASSERT_TRUE(k->count_letters(buf.data() + off, n, got)) << n << " at +" << off;
            ASSERT_EQ(got, want) << n << " at +" << off;
        }
    }
}

// Runs of one letter are where narrow lane counters would wrap.
TEST_P(Kernel, CountLongRunsOfOneLetter) {
    const std::size_t run = 65536u * 4 + 100;
    bytes buf(run + 1);
    for (int letter = 0; letter < 26; ++letter) {
        std::fill(buf.begin(), buf.end(), static_cast<unsigned char>('a' + letter));
        // 4 x 65535 is the plain version's stretch of 16-bit tables:
        // one short of it leaves three bytes for the tail loop.
        for (std::size_t n : {std::size_t{255}, std::size_t{256}, std::size_t{4111},
                              std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
                              std::size_t{4 * 65535 - 1}, std::size_t{4 * 65535 + 1}, run}) {
            letter_tally t{};
            ASSERT_TRUE(k->count_letters(buf.data() + 1, n, t));
            letter_tally want{};
            want[static_cast<std::size_t>(letter)] = static_cast<std::int64_t>(n);
            ASSERT_EQ(t, want) << char('a' + letter) << " x" << n;
        }
    }
    // Many of the plain version's stretches, and past 2^24 bytes.
    const std::size_t huge = (std::size_t{1} << 24) + 77;
    bytes z(huge, 'z');
    z[12345] = 'y';
    letter_tally t{};
    ASSERT_TRUE(k->count_letters(z.data(), z.size(), t)) << k->name;
    EXPECT_EQ(t[25], static_cast<std::int64_t>(huge - 1)) << k->name;
    EXPECT_EQ(t[24], 1) << k->name;
}

TEST_P(Kernel, CountFindsNonLetterAnywhere) {
    std::mt19937 rng(2);
    // Every position of a stretch longer than two 16-vector folds at 64
    // bytes, and a few lengths below that, with each near-letter byte.
    for (std::size_t n : {std::size_t{1}, std::size_t{37}, std::size_t{257},
                          std::size_t{600}, std::size_t{1100}, std::size_t{2100}}) {
        bytes b = random_letters(n + 1, rng);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char keep = b[1 + i];
            for (unsigned char bad : near_letters) {
                b[1 + i] = bad;
                letter_tally t{};
                ASSERT_FALSE(k->count_letters(b.data() + 1, n, t))
                    << "byte " << int(bad) << " at " << i << " of " << n;
            }
            b[1 + i] = keep;
        }
    }
    // Every non-letter byte value at spread positions of a long block:
    // across the 256-vector blocks, the fold remainder and the tail.
    const std::size_t n = 65536 + 1;
    bytes b = random_letters(n, rng);
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < n; i += 997) where.push_back(i);
    for (std::size_t i = n - 130; i < n; ++i) where.push_back(i);
    for (std::size_t i = 16384 - 70; i < 16384 + 70; ++i) where.push_back(i);
    for (std::size_t at = 0; at < where.size(); ++at) {
        const std::size_t i = where[at];
        const unsigned char keep = b[i];
        const int v = static_cast<int>(at * 37 % 256);
        for (int c = v; c < v + 256; c += 29) {
            const auto bad = static_cast<unsigned char>(c);
            if (bad >= 'a' && bad <= 'z') continue;
            b[i] = bad;
            letter_tally t{};
            ASSERT_FALSE(k->count_letters(b.data(), n, t)) << "byte " << int(bad) << " at " << i;
        }
        b[i] = keep;
    }
}

TEST_P(Kernel, MirroredFindsOneDifferenceAnywhere) {
    std::mt19937 rng(3);
    for (std::size_t n : lengths()) {
        // Front and back at different offsets from any alignment.
        bytes f = random_letters(n + 1, rng);
        bytes b(n + 3);
        std::reverse_copy(f.begin() + 1, f.end(), b.begin() + 3);
        const unsigned char* fp = f.data() + 1;
        const unsigned char* bp = b.data() + 3;
        ASSERT_TRUE(k->mirrored(fp, bp, n)) << n;
        std::vector<std::size_t> where;
        if (n <= 1100) {
            for (std::size_t i = 0; i < n; ++i) where.push_back(i);
        } else {
            for (std::size_t i = 0; i < n; i += 331) where.push_back(i);
            for (std::size_t i = n - 200; i < n; ++i) where.push_back(i);
        }
        for (std::size_t i : where) {
            f[1 + i] ^= 0x20;  // same letter, other case
            ASSERT_FALSE(k->mirrored(fp, bp, n)) << "front " << i << " of " << n;
            f[1 + i] ^= 0x20;
            b[3 + i] ^= 0x01;
            ASSERT_FALSE(k->mirrored(fp, bp, n)) << "back " << i << " of " << n;
            b[3 + i] ^= 0x01;
        }
        ASSERT_TRUE(k->mirrored(fp, bp, n)) << n;
    }
    // A palindrome held once, read from both ends of the same bytes.
    bytes half = random_letters(40000, rng);
    bytes pal = half;
    pal.push_back('k');
    pal.insert(pal.end(), half.rbegin(), half.rend());
    EXPECT_TRUE(k->mirrored(pal.data(), pal.data(), pal.size()));
    pal[40000] = 'j';
    EXPECT_TRUE(k->mirrored(pal.data(), pal.data(), pal.size()));
    pal[123] = pal[123] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(k->mirrored(pal.data(), pal.data(), pal.size()));
}

// The count and the mirror check in one scan: what the plain version says
// of both, on every length and alignment, and each kind of fault at every
// position of short stretches and across the steps and blocks of long ones.
TEST_P(Kernel, CountMirroredMatchesPlain) {
    std::mt19937 rng(6);
    const auto ok_as_plain = [&](const bytes& f, const bytes& b, std::size_t n, bool expect, const char* what,
                                 std::size_t at) {
        letter_tally want{}, got{};
        for (std::size_t i = 0; i < 26; ++i) want[i] = got[i] = std::int64_t{7} * (i + 1);  // added to
        ASSERT_EQ(plain().mirrored(f.data() + 1, b.data() + 3, n) && plain().count_letters(f.data() + 1, n, want),
                  expect)
            << what << " at " << at << " of " << n;
        ASSERT_EQ(k->count_mirrored(f.data() + 1, b.data() + 3, n, got), expect) << what << " at " << at << " of " << n;
        if (expect) {
            ASSERT_EQ(got, want) << what << " at " << at << " of " << n;
        }
    };
    std::vector<std::size_t> ns = lengths();
    for (std::size_t n : {1024u * 16 - 1, 1024u * 16 + 1, 1024u * 17, 1024u * 33 + 65}) ns.push_back(n);
    for (std::size_t n : ns) {
        // Front and back at different offsets from any alignment.
        bytes f = random_letters(n + 1, rng);
        bytes b(n + 3);
        std::reverse_copy(f.begin() + 1, f.end(), b.begin() + 3);
        ok_as_plain(f, b, n, true, "none", 0);
        std::vector<std::size_t> where;
        if (n <= 1100) {
            for (std::size_t i = 0; i < n; ++i) where.push_back(i);
        } else {
            for (std::size_t i = 0; i < n; i += 331) where.push_back(i);
            for (std::size_t i = 1024 - 70; i < 1024 + 70 && i < n; ++i) where.push_back(i);
            for (std::size_t i = 16384 - 70; i < 16384 + 70 && i < n; ++i) where.push_back(i);
            for (std::size_t i = n - 200; i < n; ++i) where.push_back(i);
        }
        for (std::size_t i : where) {
            unsigned char& front = f[1 + i];
            unsigned char& back = b[3 + n - 1 - i];  // the byte front pairs with
            const unsigned char keep = front;
            const auto other = static_cast<unsigned char>(keep == 'z' ? 'a' : keep + 1);
            front = other;  // front alone
            ok_as_plain(f, b, n, false, "front", i);
            front = keep;
            back = other;  // back alone
            ok_as_plain(f, b, n, false, "back", i);
            front = other;  // both: still a mirror, of other letters
            ok_as_plain(f, b, n, true, "both", i);
            // A byte that is no letter on both sides: mirrored, not counted.
            const unsigned char bad = near_letters[i % sizeof near_letters];
            front = back = bad;
            ok_as_plain(f, b, n, false, "non-letter", i);
            front = back = keep;
        }
        ok_as_plain(f, b, n, true, "none", 0);
    }
    // One letter over many steps and blocks, read from both ends of itself.
    bytes run(65536u * 4 + 100, 'y');
    letter_tally t{};
    ASSERT_TRUE(k->count_mirrored(run.data(), run.data(), run.size(), t));
    letter_tally want{};
    want[24] = static_cast<std::int64_t>(run.size());
    EXPECT_EQ(t, want);
}

// Packing: every version writes what plain writes, no byte outside its
// n / 8 * 5 (or n when unpacking), and gives the letters back.
TEST_P(Kernel, PackingMatchesPlainAndStaysInBounds) {
    std::mt19937 rng(5);
    std::vector<std::size_t> ns;
    for (std::size_t n = 0; n <= 400; n += 8) ns.push_back(n);
    for (std::size_t n : {4096u, 65536u, 65536u + 8, 65536u * 3 + 4104}) ns.push_back(n);
    const unsigned char guard = 0xa5;
    for (std::size_t n : ns) {
        bytes in = random_letters(n + 1, rng);
        if (n >= 64) {
            std::fill(in.begin() + 1, in.begin() + 33, 'z');  // all five bits of every code set
            std::fill(in.begin() + 33, in.begin() + 65, 'a');  // none
        }
        const unsigned char* p = in.data() + 1;
        const std::size_t m = n / 8 * 5;
        bytes want(m + 40, guard), got(m + 40, guard);
        plain().pack_letters(p, n, want.data() + 3);
        k->pack_letters(p, n, got.data() + 3);
        ASSERT_EQ(got, want) << n;
        for (std::size_t i = 0; i < 3; ++i) ASSERT_EQ(got[i], guard) << n;
        for (std::size_t i = m + 3; i < got.size(); ++i) ASSERT_EQ(got[i], guard) << n << " byte " << i;
        bytes out(n + 40, guard);
        k->unpack_letters(got.data() + 3, n, out.data() + 1);
        ASSERT_EQ(out[0], guard) << n;
        ASSERT_TRUE(std::equal(p, p + n, out.begin() + 1)) << n;
        for (std::size_t i = n + 1; i < out.size(); ++i) ASSERT_EQ(out[i], guard) << n << " byte " << i;
    }
}

TEST_P(Kernel, SpaceRunStopsAtFirstNonSpace) {
    const unsigned char spaces[] = {0x20, 0x09, 0x0a, 0x0b, 0x0c, 0x0d};
    const unsigned char misses[] = {0x08, 0x0e, 0x1f, 0x21, 0xa0, 0x85, 0x00,
                                    0x89, 0x8d, 0x19, 0x2d, 0xff, 'a'};
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> pick(0, 5);
    // Each space byte alone, then a random mix of them.
    for (int mix = 0; mix <= 6; ++mix) {
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7},
                              std::size_t{8}, std::size_t{9}, std::size_t{33},
                              std::size_t{200}, std::size_t{300}}) {
            bytes b(n + 2);
            for (unsigned char& c : b) c = spaces[mix < 6 ? mix : pick(rng)];
            const unsigned char* p = b.data() + 2;
            ASSERT_EQ(k->space_run(p, n), n) << mix << " " << n;
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned char keep = b[2 + i];
                for (unsigned char m : misses) {
                    b[2 + i] = m;
                    ASSERT_EQ(k->space_run(p, n), i) << "byte " << int(m) << " at " << i;
                }
                b[2 + i] = keep;
            }
        }
    }
    // From every offset within a 64-byte line: the wide versions align
    // their loads after the first vector.
    bytes line(64 + 300);
    for (unsigned char& c : line) c = spaces[pick(rng)];
    for (std::size_t off = 0; off < 64; ++off) {
        const unsigned char* p = line.data() + off;
        ASSERT_EQ(k->space_run(p, 300), 300u) << "from +" << off;
        for (std::size_t i = 0; i < 200; ++i) {
            const unsigned char keep = line[off + i];
            line[off + i] = 'x';
            ASSERT_EQ(k->space_run(p, 300), i) << "from +" << off << ", x at " << i;
            line[off + i] = keep;
        }
    }
    for (std::size_t n : lengths()) {
        bytes b(n + 1);
        for (unsigned char& c : b) c = spaces[pick(rng)];
        ASSERT_EQ(k->space_run(b.data() + 1, n), n);
        ASSERT_EQ(k->space_run(b.data() + 1, n), plain().space_run(b.data() + 1, n));
        if (n > 0) {
            b[n] = 0x0e;  // the last byte
            ASSERT_EQ(k->space_run(b.data() + 1, n), n - 1) << n;
        }
    }
}

}  // namespace
