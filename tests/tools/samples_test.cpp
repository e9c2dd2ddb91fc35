/*
 * Compares the samples directory with what AllSamples builds in memory, first the bytes of each
 * sample, then the two sets of paths, so that a leftover file fails as well as a changed one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/engine_run.h"
#include "tools/samples/sample_set.h"

namespace dravlin::test {
namespace {

const std::filesystem::path kSamples = DRAVLIN_SAMPLES_DIR;

// The committed samples are exactly what the tool writes, file for file.
TEST(Samples, CommittedFilesAreWhatTheToolWrites) {
    std::set<std::string> expected;
    for (const tools::SampleFile& sample : tools::AllSamples()) {
        expected.insert(sample.path);
        // ReadFile gives an empty string for a missing file, so an absent sample that should be
        // empty is noticed only by the comparison of the sets.
        EXPECT_EQ(ReadFile((kSamples / sample.path).string()), sample.bytes) << sample.path;
    }
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSamples)) {
        if (entry.is_regular_file()) committed.insert(entry.path().lexically_relative(kSamples).generic_string());
    }
    EXPECT_EQ(committed, expected);
}

}  // namespace
}  // namespace dravlin::test
