// SPDX-License-Identifier: MIT
// ns per byte of each version of the answer-scan loops this CPU runs, on the
// 64 KiB block the checker hands them: random letters for the count, the
// mirror check (a true mirror, so it reads to the end) and the packing of a
// piped answer's held half (per letter), whitespace for the whitespace run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernel_sets.h"

namespace {

constexpr std::size_t block = 64 * 1024;

struct inputs {
    std::vector<unsigned char> letters, reversed, spaces, packed;
    inputs() : letters(block), spaces(block), packed(block / 8 * 5) {
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> space(0, 5);
        const unsigned char ws[] = {0x20, 0x09, 0x0a, 0x0b, 0x0c, 0x0d};
        for (unsigned char& c : letters) c = static_cast<unsigned char>(letter(rng));
        for (unsigned char& c : spaces) c = ws[space(rng)];
        reversed.assign(letters.rbegin(), letters.rend());
        std::size_t n = 0;
        kernel_sets(n)[0].pack_letters(letters.data(), block, packed.data());  // the plain version's
    }
};

const inputs& data() {
    static const inputs d;
    return d;
}

void per_byte(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block));
    // Time per byte, printed with its unit (ps, ns).
    state.counters["per_byte"] = benchmark::Counter(
        static_cast<double>(block),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void count(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    for (auto _ : state) {
        letter_tally t{};
        const bool ok = k->count_letters(d.letters.data(), block, t);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(t);
    }
    per_byte(state);
}

void mirror(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    for (auto _ : state) {
        const bool ok = k->mirrored(d.letters.data(), d.reversed.data(), block);
        benchmark::DoNotOptimize(ok);
    }
    per_byte(state);
}

void space(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    for (auto _ : state) {
        const std::size_t run = k->space_run(d.spaces.data(), block);
        benchmark::DoNotOptimize(run);
    }
    per_byte(state);
}

void pack(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    std::vector<unsigned char> out(d.packed.size());
    for (auto _ : state) {
        k->pack_letters(d.letters.data(), block, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_byte(state);
}

void unpack(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    std::vector<unsigned char> out(block);
    for (auto _ : state) {
        k->unpack_letters(d.packed.data(), block, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_byte(state);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t n = 0;
    const kernel_set* sets = kernel_sets(n);
    // Which kernels are which is read off the names: kernel/version.
    for (const char* kernel : {"count_letters", "mirrored", "space_run", "pack_letters", "unpack_letters"}) {
        for (std::size_t i = 0; i < n; ++i) {
            const kernel_set* k = &sets[i];
            if (!k->supported()) {
                std::fprintf(stderr, "%s: not supported by this CPU, skipped\n", k->name);
                continue;
            }
            const std::string name = std::string(kernel) + "/" + k->name;
            const std::string which = kernel;
            if (which == "count_letters") {
                benchmark::RegisterBenchmark(name.c_str(), count, k);
            } else if (which == "mirrored") {
                benchmark::RegisterBenchmark(name.c_str(), mirror, k);
            } else if (which == "pack_letters") {
                benchmark::RegisterBenchmark(name.c_str(), pack, k);
            } else if (which == "unpack_letters") {
                benchmark::RegisterBenchmark(name.c_str(), unpack, k);
            } else {
                benchmark::RegisterBenchmark(name.c_str(), space, k);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
