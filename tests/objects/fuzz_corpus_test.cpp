// The fuzz entry points of the object reports and the track history files over their seed
// corpora and damaged copies of them.
#include "fuzz/corpus_runner.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

TEST(ObjectReportFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheTablesInShape) {
    runCorpus("object_report", fuzzObjectReport, 8, 200, 13, "\r\n*_/:>");
}

TEST(TrackFileFuzzCorpus, SeedsAndTheirDamagedCopiesReplayAndChangeNothing) {
    runCorpus("track_file", fuzzTrackFile, 5, 40, 13, "\r\n/ ");
}

}  // namespace
}  // namespace zolt::fuzz
