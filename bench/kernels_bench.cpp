// SPDX-License-Identifier: MIT
// ns per byte of each version of the answer-scan loops this CPU runs, on the
// 64 KiB block the checker hands them: random letters for the count, the
// mirror check (a true mirror, so it reads to the end), both in one scan (per
// byte of the front block, as the count) and the packing of a piped
// answer's held half (per letter), whitespace for the whitespace run.
// It names the CPU and the vector features it reports first, and what each
// version needs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernel_sets.h"

namespace {

constexpr std::size_t block = 64 * 1024;

// Page-aligned, as the checker's read buffers are: a heap block of 64 KiB
// starts 16 bytes into a line, and every vector load would cross a line.
struct inputs {
    alignas(4096) unsigned char letters[block];
    alignas(4096) unsigned char reversed[block];
    alignas(4096) unsigned char spaces[block];
    alignas(4096) unsigned char packed[block / 8 * 5];
    inputs() {
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> space(0, 5);
        const unsigned char ws[] = {0x20, 0x09, 0x0a, 0x0b, 0x0c, 0x0d};
        for (unsigned char& c : letters) c = static_cast<unsigned char>(letter(rng));
        for (unsigned char& c : spaces) c = ws[space(rng)];
        std::reverse_copy(letters, letters + block, reversed);
        std::size_t n = 0;
        kernel_sets(n)[0].pack_letters(letters, block, packed);  // the plain version's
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
        const bool ok = k->count_letters(d.letters, block, t);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(t);
    }
    per_byte(state);
}

void mirror(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    for (auto _ : state) {
        const bool ok = k->mirrored(d.letters, d.reversed, block);
        benchmark::DoNotOptimize(ok);
    }
    per_byte(state);
}

void count_mirror(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    for (auto _ : state) {
        letter_tally t{};
        const bool ok = k->count_mirrored(d.letters, d.reversed, block, t);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(t);
    }
    per_byte(state);
}

void space(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    for (auto _ : state) {
        const std::size_t run = k->space_run(d.spaces, block);
        benchmark::DoNotOptimize(run);
    }
    per_byte(state);
}

void pack(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    std::vector<unsigned char> out(sizeof d.packed);
    for (auto _ : state) {
        k->pack_letters(d.letters, block, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_byte(state);
}

void unpack(benchmark::State& state, const kernel_set* k) {
    const inputs& d = data();
    std::vector<unsigned char> out(block);
    for (auto _ : state) {
        k->unpack_letters(d.packed, block, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_byte(state);
}

// The CPU's name and which of the features the versions use it reports,
// from /proc/cpuinfo where there is one.
void print_cpu() {
    std::FILE* f = std::fopen("/proc/cpuinfo", "r");
    if (f == nullptr) return;
    std::string model;
    std::string flags;
    char line[8192];
    while (std::fgets(line, sizeof line, f) != nullptr && (model.empty() || flags.empty())) {
        const std::string l = line;
        const std::size_t colon = l.find(':');
        if (colon == std::string::npos) continue;
        const std::string value = l.substr(std::min(colon + 2, l.size()), l.size() - colon - 3);
        if (l.compare(0, 10, "model name") == 0) model = value;
        if (l.compare(0, 5, "flags") == 0) flags = " " + value + " ";
    }
    std::fclose(f);
    std::printf("CPU: %s\nfeatures:", model.c_str());
    for (const char* feature : {"popcnt", "avx2", "avx512f", "avx512bw", "avx512vbmi", "avx512_bitalg", "gfni",
                                "avx512_vpopcntdq"}) {
        const bool has = flags.find(" " + std::string(feature) + " ") != std::string::npos;
        std::printf(" %s%s", has ? "" : "no ", feature);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t n = 0;
    const kernel_set* sets = kernel_sets(n);
    print_cpu();
    for (std::size_t i = 0; i < n; ++i) {
        std::printf("%s (targets %s): %s\n", sets[i].name, sets[i].targets,
                    kernel_supported(sets[i]) ? "runs here" : "not supported by this CPU, skipped");
    }
    std::fflush(stdout);
    // Which kernels are which is read off the names: kernel/version.
    for (const char* kernel : {"count_letters", "mirrored", "count_mirrored", "space_run", "pack_letters",
                               "unpack_letters"}) {
        for (std::size_t i = 0; i < n; ++i) {
            const kernel_set* k = &sets[i];
            if (!kernel_supported(*k)) continue;
            const std::string name = std::string(kernel) + "/" + k->name;
            const std::string which = kernel;
            if (which == "count_letters") {
                benchmark::RegisterBenchmark(name.c_str(), count, k);
            } else if (which == "mirrored") {
                benchmark::RegisterBenchmark(name.c_str(), mirror, k);
            } else if (which == "count_mirrored") {
                benchmark::RegisterBenchmark(name.c_str(), count_mirror, k);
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
