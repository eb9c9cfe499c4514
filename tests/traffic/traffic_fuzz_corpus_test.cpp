// The traffic fuzz entry point over its seed corpus and over damaged copies of it.
#include "fuzz/corpus_runner.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

TEST(TrafficFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    runCorpus("traffic_grid", fuzzTrafficLines, 5, 100, 16, "\r\n");
}

}  // namespace
}  // namespace zolt::fuzz
