/*
 * Registers a global test environment that starts the engine before the first test and shuts it
 * down after the last, and writes one-item message files for the suites to convert.
 */
#include "tests/frontend/shell/run_dialog_fixture.h"

#include <gtest/gtest.h>

#include "dravlinw.h"
#include "tools/fixtures/email_fixture.h"

namespace dravlin::test {
namespace {

// The engine's buffers for every test, as the main dialog allocates them at start.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(DRAVLININIT(), ENGINE_OK); }
    void TearDown() override { DRAVLINEXIT(); }
};
// Runs during static initialisation, so the environment is registered before the tests start;
// googletest owns and deletes the object.
const auto* const kEngine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

void WriteMail(const std::string& path, const std::string& subject) {
    EMailFixture mail;
    mail.common.subject = subject;
    mail.subject = subject;
    mail.created = Date(1995, 6, 8, 17, 45, 0);
    mail.authorName = "Ann Smith";
    mail.authorAddress = "70000,101";
    mail.primary = {{"Bob Jones", "70000,102", 1}};
    EMailItem item;
    item.text = "The body of " + subject + ".\r\n";
    mail.items = {item};
    mail.WriteTo(path);
}

}  // namespace dravlin::test
