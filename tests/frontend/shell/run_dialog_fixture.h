// What the suites of the run's dialogs share: the engine for the whole program, as the main
// dialog sets it up, and small message files.
#pragma once

#include <string>

namespace dravlin::test {

// A small e-mail file whose body names its subject.
void WriteMail(const std::string& path, const std::string& subject);

}  // namespace dravlin::test
