/*
 * Runs MakeDirectories on paths in a scratch directory. An empty result must mean that the
 * directory exists afterwards; otherwise the result is a message that names the path and gives a
 * reason.
 */
#include "platform/directories.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::platform {
namespace {

using test::TempDir;

TEST(MakeDirectories, MakesWhatIsMissingAndSaysWhyNot) {
    TempDir dir;
    test::CimWriter().Bytes("x").WriteTo(dir.File("file"));
    struct Case {
        const char* path;  // in the scratch directory
        bool made;
    };
    // The order counts: "a" exists by its turn because "a/b/c" made it. The regular file blocks
    // the way once as the last component and once as a parent.
    const Case cases[] = {
        {"new", true},   {"a/b/c", true},       {"a", true},  // there already
        {"file", false}, {"file/below", false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.path);
        const std::string failure = MakeDirectories(path);
        if (c.made) {
            EXPECT_EQ(failure, "") << c.path;
            EXPECT_TRUE(std::filesystem::is_directory(path)) << c.path;
        } else {
            // The reason is the system's own words, which differ between hosts.
            const std::string start = "cannot create the directory " + path + ": ";
            EXPECT_EQ(failure.substr(0, start.size()), start) << c.path;
            // Some reason must follow the colon, whatever its words are.
            EXPECT_GT(failure.size(), start.size()) << c.path;
        }
    }
    // The failed calls must not have replaced or emptied the file in their way.
    EXPECT_EQ(test::ReadFile(dir.File("file")), "x");
}

}  // namespace
}  // namespace dravlin::platform
