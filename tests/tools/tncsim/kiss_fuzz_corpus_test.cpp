// The KISS fuzz entry point over its seed corpus and over damaged copies of it.
#include "fuzz/corpus_runner.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

TEST(KissFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    runCorpus("kiss_ax25", fuzzKissAx25, 10, 300, 18, std::string("\xC0\xDB", 2));
}

}  // namespace
}  // namespace zolt::fuzz
