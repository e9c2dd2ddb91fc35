// The settings loader on a settings file of any bytes.
//
// Input: the bytes of the file.
//
// Checked besides the sanitizers: an accepted file holds only values in their ranges, at most
// the lines the format allows, and no text with a zero byte; saving those settings and loading
// them again gives them back (with the first 100 sources), and saving what came back writes the
// same bytes again.
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/shell/settings_file.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace {

using dravlin::frontend::AppSettings;
using dravlin::fuzz::Fail;

struct Session {
    dravlin::test::TempDir dir;
    std::string input = dir.File("wdravlin.ini");
    std::string saved = dir.File("saved.ini");
};

Session& TheSession() {
    static Session session;
    return session;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

bool HasZero(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

void CheckValues(const AppSettings& s) {
    using namespace dravlin::frontend;
    if (s.sourceList.size() + 1 > kMaxSignificantLines) Fail("more sources than significant lines");
    for (const std::string& source : s.sourceList) {
        if (source.empty() || source.front() == ';' || source.front() == ' ' || source.front() == '\t' ||
            HasZero(source) || source.find('\n') != std::string::npos) {
            Fail("a source that is no significant line");
        }
    }
    for (const std::string* text : {&s.destinationPath, &s.singleFileName, &s.extension, &s.cabinetPath}) {
        if (HasZero(*text)) Fail("a text with a zero byte");
    }
    const std::string margin = std::to_string(std::stoi(s.leftMargin));
    const std::string length = std::to_string(std::stoi(s.lineLength));
    if (margin != s.leftMargin || length != s.lineLength || !InRange(std::stoi(margin), 0, 20) ||
        !InRange(std::stoi(length), 65, 255)) {
        Fail("margin or line length not written back as a number in range");
    }
    if (!InRange(s.singleFile, 1, 2) || !InRange(s.naming, 1, 2) || !InRange(s.characterSet, 1, 2) ||
        !InRange(s.viewerLineLength, 65, 255) || !InRange(s.selectorMode, 0, 1)) {
        Fail("a number out of its range");
    }
    for (const WindowPosition& p : s.windowPositions) {
        for (const int value : {p.x, p.y, p.width, p.height}) {
            if (!InRange(value, -1, 32767)) Fail("a window position out of range");
        }
    }
}

std::string Saved(const std::string& path, const AppSettings& settings) {
    bool settingsSaved = false;
    if (!dravlin::frontend::SaveSettings(path, settings, settingsSaved)) Fail("the settings could not be saved");
    return dravlin::test::ReadFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& session = TheSession();
    dravlin::test::CimWriter()
        .Bytes(std::string_view(reinterpret_cast<const char*>(data), size))
        .WriteTo(session.input);

    const auto loaded = dravlin::frontend::LoadSettings(session.input);
    if (!loaded) return 0;
    CheckValues(*loaded);

    const std::string first = Saved(session.saved, *loaded);
    const auto reloaded = dravlin::frontend::LoadSettings(session.saved);
    if (!reloaded) Fail("saved settings were rejected");
    AppSettings expected = *loaded;
    if (expected.sourceList.size() > dravlin::frontend::kMaxSavedSources) {
        expected.sourceList.resize(dravlin::frontend::kMaxSavedSources);
    }
    // The cabinet path ends its line, and CRs at a line's end go: one that a field held before
    // another comma (never written so by the program) does not come back.
    while (!expected.cabinetPath.empty() && expected.cabinetPath.back() == '\r') expected.cabinetPath.pop_back();
    if (*reloaded != expected) Fail("saved settings read back otherwise");
    if (expected == *loaded && Saved(session.saved, *reloaded) != first) Fail("a second save wrote other bytes");
    return 0;
}
