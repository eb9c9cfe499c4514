// The saved-digipath fuzz entry point over its seed corpus and over damaged copies of it.
#include "fuzz/corpus_runner.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

TEST(DigipathFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    runCorpus("digipath", fuzzSavedDigipath, 8, 200, 16, ",- :\r");
}

}  // namespace
}  // namespace zolt::fuzz
