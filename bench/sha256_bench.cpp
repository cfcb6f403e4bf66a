// SHA-256 of a large buffer, with the processor's SHA instructions and with
// the plain code: the package identity and the receipts hash every byte of a
// package and of the installed roots.
#include "kit/Sha256.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void Sha256(benchmark::State& state, bool instructions) {
  CSha256::UseShaInstructionsForTests(instructions);
  if (instructions && !CSha256::UsesShaInstructions()) {
    state.SkipWithError("this processor has no SHA instructions");
    return;
  }
  // 64 MB a round, 256 KB at a time: the chunk in which a file is read
  // for its digest, which stays in the processor's cache.
  const std::vector<unsigned char> chunk(std::size_t{256} << 10, 0x5A);
  constexpr int kChunks = 256;
  for (auto _ : state) {
    CSha256 hasher;
    for (int i = 0; i < kChunks; ++i) hasher.Add(chunk.data(), chunk.size());
    benchmark::DoNotOptimize(hasher.Finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kChunks *
                          static_cast<std::int64_t>(chunk.size()));
}

void WithShaInstructions(benchmark::State& state) { Sha256(state, true); }
void PlainCode(benchmark::State& state) { Sha256(state, false); }

BENCHMARK(WithShaInstructions)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
