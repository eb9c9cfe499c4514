// The direction-finder fuzz entry point over its seed corpus and over damaged copies of it.
#include "fuzz/corpus_runner.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

TEST(DirectionFinderFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    // A NUL ends one poll's bytes; the others are what the units' readers look for.
    runCorpus("df_bearings", fuzzDirectionFinder, 5, 100, 15, std::string("\0\r,.@DO`do9", 11));
}

}  // namespace
}  // namespace zolt::fuzz
