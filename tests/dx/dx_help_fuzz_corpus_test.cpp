// The DX cluster and help fuzz entry points over their seed corpus and damaged copies of it.
#include "fuzz/corpus_runner.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

TEST(DxHelpFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    runCorpus("dx_help", fuzzDxHelp, 6, 30, 17, std::string("\r\n\0", 3));
}

}  // namespace
}  // namespace zolt::fuzz
