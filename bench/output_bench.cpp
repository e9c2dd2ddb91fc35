// The pieces that every output file and every source file of a run pass through: the output
// stream writing many files' text into one replaced file (a write per file, as a destination
// that is appended to needs, or large blocks, as a replaced one allows), the stream's own work
// on the text (CR before LF, and UTF-8 for the Windows-1252 characters), the output file made,
// written and put in place per file (a new name or one that exists), the output stream writing the
// text of each source read into a file of its own (put in place at its close, or behind the next
// file), the engine's test that a source is not its own output (a look-up of the path before the
// open, or the open's own descriptor), and the status lines of a run written into a file (a write
// per line, or blocks).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <ostream>
#include <string>
#include <vector>

#include "cli/status_log.h"
#include "cli/status_texts.h"
#include "platform/file_search.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/text_stream.h"
#include "tools/fixtures/temp_dir.h"

namespace dravlin::bench {
namespace {

// The text of one converted file: lines of a message body, about 5 KB, as the benchmark cabinet's
// typical message.
std::string FileText() {
    std::string text;
    const std::string line = "The quick brown fox jumps over the lazy dog, and a line of a message goes on.\n";
    while (text.size() < 5000) text += line;
    return text;
}

constexpr int kFilesPerRun = 2000;

// Arg 0: the output goes out in large blocks; 1: a write after every file.
void OutputStreamFilesIntoOneFile(benchmark::State& state) {
    const bool flushEachFile = state.range(0) != 0;
    test::TempDir dir;
    const std::string path = dir.File("out.txt");
    const std::string text = FileText();
    platform::DosTextWriter out;
    for (auto _ : state) {
        if (!out.Open(path, false)) state.SkipWithError("cannot open the output");
        for (int i = 0; i < kFilesPerRun; ++i) {
            out.Write(text);
            if (flushEachFile) out.Flush();
        }
        if (!out.Close()) state.SkipWithError("cannot write the output");
    }
    state.SetBytesProcessed(state.iterations() * kFilesPerRun * static_cast<int64_t>(text.size()));
    state.SetLabel(flushEachFile ? "a write per file" : "large blocks");
}

// The text of a file in Windows-1252 as the cabinet stores it: the lines of FileText with an
// accented word or a typographic quote in each, as the benchmark cabinet's prose has them.
std::string AccentedFileText() {
    std::string text;
    const std::string line = "The caf\xE9 in M\xFCnchen sent \x93quoted\x94 prices, and a line of a message goes on.\n";
    while (text.size() < 5000) text += line;
    return text;
}

// The stream's work on the text alone, into /dev/null. Arg 0: OEM or ANSI text, each LF as
// CR LF; 1: the same as UTF-8, of ASCII text; 2: as UTF-8, of accented text.
void OutputStreamText(benchmark::State& state) {
    const bool utf8 = state.range(0) != 0;
    const std::string text = state.range(0) == 2 ? AccentedFileText() : FileText();
    platform::DosTextWriter out;
    if (!out.Open("/dev/null", false)) state.SkipWithError("cannot open /dev/null");
    out.SetUtf8(utf8);
    for (auto _ : state) {
        for (int i = 0; i < kFilesPerRun; ++i) out.Write(text);
    }
    if (!out.Close()) state.SkipWithError("cannot write the output");
    state.SetBytesProcessed(state.iterations() * kFilesPerRun * static_cast<int64_t>(text.size()));
    state.SetLabel(!utf8 ? "CR LF" : state.range(0) == 1 ? "UTF-8, ASCII" : "UTF-8, accented");
}

// One output file per source, as -d makes them. Arg 0: each name is new; 1: each replaces a file.
void OutputFilePerSource(benchmark::State& state) {
    const bool replacing = state.range(0) != 0;
    constexpr int kFiles = 500;
    test::TempDir dir;
    const std::string text = FileText();
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) names.push_back(dir.File("f" + std::to_string(i) + ".txt"));
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& name : names) {
            if (replacing) {
                platform::OutputFile earlier;
                earlier.Open(name, false);
                earlier.Write("earlier", 7);
                earlier.Commit();
            } else {
                ::unlink(name.c_str());
            }
        }
        state.ResumeTiming();
        for (const std::string& name : names) {
            platform::OutputFile out;
            if (!out.Open(name, false) || !out.Write(text.data(), text.size()) || !out.Commit()) {
                state.SkipWithError("cannot write an output file");
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetLabel(replacing ? "replacing a file" : "a new name");
}

// One output file per source through the output stream, as an engine converts file by file for
// -d: each source read, its text written into a file of its own. Arg 0: each file is put in place
// at its close; 1: behind the next file, its outcome taken once the next is handed over, as the
// command line takes it.
void OutputStreamFilePerSource(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    constexpr int kFiles = 500;
    test::TempDir dir;
    const std::string text = FileText();
    std::vector<std::string> sources, names;
    for (int i = 0; i < kFiles; ++i) {
        sources.push_back(dir.File("s" + std::to_string(i) + ".plx"));
        std::FILE* file = std::fopen(sources.back().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        names.push_back(dir.File("s" + std::to_string(i) + ".txt"));
    }
    std::string read(text.size(), '\0');
    platform::DosTextWriter out;
    out.SetCommitAhead(ahead);
    auto takeEarlier = [&](size_t upTo) {
        while (out.CommitsHanded() > upTo) {
            if (!out.TakeCommitted().placed) state.SkipWithError("cannot put an output file in place");
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& name : names) ::unlink(name.c_str());
        state.ResumeTiming();
        for (size_t i = 0; i < names.size(); ++i) {
            platform::InputFile in;
            if (!in.Open(sources[i]) || in.Read(read.data(), read.size()) != read.size()) {
                state.SkipWithError("cannot read a source");
            }
            if (!out.Open(names[i], false)) state.SkipWithError("cannot open an output file");
            out.Write(read);
            if (!out.Close()) state.SkipWithError("cannot write an output file");
            takeEarlier(1);
        }
        takeEarlier(0);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetLabel(ahead ? "put in place behind the next" : "put in place at close");
}

// The test that a source is not the run's own output, over a folder of files. Arg 0: the
// identity from the descriptor that reads each file; 1: a look-up of the path before the open.
void MatchTest(benchmark::State& state) {
    const bool lookUpFirst = state.range(0) != 0;
    constexpr int kFiles = 2000;
    test::TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        paths.push_back(dir.File("m" + std::to_string(i) + ".plx"));
        std::FILE* file = std::fopen(paths.back().c_str(), "wb");
        std::fputs("VIS000", file);
        std::fclose(file);
    }
    platform::DosTextWriter out;
    if (!out.Open(dir.File("out.txt"), false)) state.SkipWithError("cannot open the output");
    size_t own = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            platform::InputFile in;
            if (lookUpFirst) {
                own += out.IsDestination(path);
                in.Open(path);
            } else {
                in.Open(path);
                own += in.Identity() && out.IsDestination(*in.Identity());
            }
        }
    }
    benchmark::DoNotOptimize(own);
    out.Discard();
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetLabel(lookUpFirst ? "look-up, then open" : "the open's descriptor");
}

// The status lines of a run into a file through an unbuffered stream, as the error stream is.
// Arg 0: the log (blocks where no terminal watches); 1: a write per line.
void StatusLines(benchmark::State& state) {
    const bool writePerLine = state.range(0) != 0;
    constexpr int kLines = 10000;
    test::TempDir dir;
    cli::StatusTextTable texts;
    cli::LoadStatusTexts(texts);
    std::vector<std::string> files;
    for (int i = 0; i < kLines; ++i) files.push_back("CABINET/MAIL.001/m" + std::to_string(1000000 + i) + ".plx");
    const int fd = ::open(dir.File("status.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::out, 0);  // unbuffered, as std::cerr
    std::ostream err(&buffer);
    for (auto _ : state) {
        if (writePerLine) {
            for (const std::string& file : files) err << file + ": Ok...\n";
        } else {
            cli::StatusLog log(texts, err);
            for (const std::string& file : files) log.Report(file, STATUS_OK);
            log.WriteSummary();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetLabel(writePerLine ? "a write per line" : "the log, in blocks");
}

}  // namespace

BENCHMARK(OutputStreamFilesIntoOneFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OutputStreamText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(OutputFilePerSource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OutputStreamFilePerSource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MatchTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StatusLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace dravlin::bench

BENCHMARK_MAIN();
