// Saving the whole game state (about 150 keys): one flush for all changed keys against a flush after
// every single write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store.h"

namespace {

constexpr int kKeys = 150;

class StoreFileFixture {
public:
    StoreFileFixture() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vantaro-store-bench-XXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        store_ = plat::KeyValueStore::Open(dir_ + "/save.db", log_);
        // The names are made here so that joining strings stays out of the timed loops.
        for (int i = 0; i < kKeys; ++i) keys_.push_back("unlockAmounts" + std::to_string(i) + "Lion");
    }
    ~StoreFileFixture() {
        // The store is closed before its directory is deleted under it.
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    plat::KeyValueStore& store() { return *store_; }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    std::string dir_;
    plat::Log log_;
    std::unique_ptr<plat::KeyValueStore> store_;
    std::vector<std::string> keys_;
};

// Call it after the timing loop, when the iteration count is final. Ten iterations in 2 s give 750
// keys per second and about 1.33 ms per key; flushes come to 5 per second with one per iteration,
// or 750 with one per key.
void Report(benchmark::State& state, int flushesPerIteration) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["keys"] = benchmark::Counter(iterations * kKeys, benchmark::Counter::kIsRate);
    state.counters["flushes"] = benchmark::Counter(iterations * flushesPerIteration, benchmark::Counter::kIsRate);
    // Seconds of saving per changed key.
    state.counters["per_key"] =
        benchmark::Counter(iterations * kKeys, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StoreFlush150KeysAtOnce(benchmark::State& state) {
    StoreFileFixture file;
    int value = 0;
    for (auto _ : state) {
        // A new value each round makes every write a real change for the flush to save.
        ++value;
        for (const std::string& key : file.keys()) file.store().SetInt(key, value);
        file.store().Flush();
    }
    Report(state, 1);
}
// Wall time is used because waiting for the disk takes no processor time and would otherwise be
// missed.
BENCHMARK(BM_StoreFlush150KeysAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreFlushEachOf150Keys(benchmark::State& state) {
    StoreFileFixture file;
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : file.keys()) {
            file.store().SetInt(key, value);
            file.store().Flush();
        }
    }
    // One flush per key, so the flush count per iteration equals the key count.
    Report(state, kKeys);
}
BENCHMARK(BM_StoreFlushEachOf150Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
