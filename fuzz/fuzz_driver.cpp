// The conversion driver on one source file of any type, in every mode.
//
// Input: the option flags (u16), the margin (s8), the line length (s16), then the bytes of the
// source file. The file is converted by ConvertSources on one engine into a fresh destination.
//
// Checked besides the sanitizers: the run succeeds and reports the file once; the status is
// one a readable regular file can have, 102 exactly for a file that is not of a known type;
// and a file that fails before its converter writes leaves no output file, in database mode
// too (the heading alone is no output).
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "dravlinw.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace {

using dravlin::fuzz::Fail;

struct Session {
    dravlin::engine::Engine engine;
    dravlin::test::TempDir dir;
    std::string source = dir.File("SOURCE.CIM");
    std::string destination = dir.File("OUT.TXT");

    Session() {
        if (dravlin::engine::InitEngine(engine) != ENGINE_OK) Fail("InitEngine");
    }
};

// Made once; its destructor at the exit removes the directory.
Session& TheSession() {
    static Session session;
    return session;
}

bool IsKnownType(std::string_view file) {
    if (file.size() < 10 || file.substr(0, 6) != "VIS000") return false;
    const auto type = static_cast<uint8_t>(file[9]);
    return type == FILE_TYPE_EMAIL || type == FILE_TYPE_FORUM_MESSAGE || type == FILE_TYPE_FORUM_THREAD ||
           type == FILE_TYPE_DISPLAY_ARTICLE || type == FILE_TYPE_NEWS_STORY;
}

// -1 when the file does not exist.
long long FileLength(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session* session = &TheSession();
    dravlin::fuzz::FuzzInput input(data, size);
    const uint16_t flags = input.U16();
    const auto margin = static_cast<int16_t>(static_cast<int8_t>(input.U8()));
    const auto lineLength = static_cast<int16_t>(input.U16());
    const std::string_view file = input.Rest();

    dravlin::test::CimWriter().Bytes(file).WriteTo(session->source);
    std::remove(session->destination.c_str());  // an appending run starts from nothing too

    const char* sources[] = {session->source.c_str(), nullptr};
    dravlin::test::RecordingWindow window;
    const uint16_t result = dravlin::engine::ConvertSources(session->engine, flags, margin, lineLength,
                                                            session->destination.c_str(), sources, window.Window());
    if (result != ENGINE_OK) Fail("the run did not succeed");
    if (window.Reports().size() != 1) Fail("not exactly one status report");
    const uint16_t status = window.Reports().front().code;
    if (status != STATUS_OK && status != STATUS_BAD_FORMAT && status != STATUS_HEADER_ERROR &&
        status != STATUS_BODY_ERROR) {
        Fail("a status that a readable file cannot have");
    }
    if ((status == STATUS_BAD_FORMAT) == IsKnownType(file)) Fail("status 102 and the file type disagree");

    if (status == STATUS_BAD_FORMAT || status == STATUS_HEADER_ERROR) {
        if (FileLength(session->destination) != -1) Fail("a file that failed before its converter wrote left output");
    }
    return 0;
}
