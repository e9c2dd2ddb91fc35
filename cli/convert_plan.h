// What `dravlin convert` was asked, and the plan of engine calls it makes of that: which
// sources go into which destination. Planning only searches the file system; it writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/conversion_options.h"
#include "cli/status_log.h"

namespace dravlin::cli {

struct ConvertSettings {
    std::vector<std::string> sources;            // files or patterns, as given
    std::optional<std::string> outputFile;       // -o: every source into this one file
    std::optional<std::string> outputDirectory;  // -d: one file per matched source in here
    std::optional<std::string> extension;        // --ext: the extension of those files
    bool append = false;                         // --append, with -o only
    std::optional<std::string> cabinet;          // --cabinet: every message of this cabinet instead of sources
    unsigned jobs = 0;                           // -j: engines side by side in per-file runs; 0: one per core
    Verbosity verbosity = Verbosity::kNormal;    // -q, -v
    ConversionOptions options;
};

// The most engines that run side by side.
inline constexpr unsigned kMaxJobs = 256;

// The engines to run side by side for -j: as asked, or one per core, at most kMaxJobs.
unsigned JobCount(unsigned requested);

// "-o -": the conversion goes to the standard output, written where it stands whatever it is (a
// terminal, a pipe, a file that the shell opened).
inline constexpr char kStandardOutputName[] = "-";
inline constexpr char kStandardOutputPath[] = "/dev/stdout";

// The path that the conversion writes for an output file as given: the path itself, the
// standard output for "-".
std::string OutputPathOf(const std::string& outputFile);
// The destination as messages name it.
std::string DestinationName(const std::string& destination);

// The usage error in the settings, empty when there is none.
std::string CheckConvertSettings(const ConvertSettings& settings);

// The options given that change nothing with the others given, as warnings: those of
// IneffectiveOptions, and -j with -o (its sources are always one engine run).
std::vector<std::string> IneffectiveSettings(const ConvertSettings& settings);

enum class StepKind {
    kConvert,   // one engine call
    kNotFound,  // a source that matches no file: reported as not found without a call
};

struct PlannedStep {
    StepKind kind = StepKind::kConvert;
    std::vector<std::string> sources;  // the source list of the call; for kNotFound the source itself
    std::string destination;
    // The files that the call reports, in order: each matched path, or the source itself where
    // it matches nothing. Lets the status lines show whole paths instead of 12-character names.
    // Empty where they are the sources themselves (a step for one file, of which a cabinet has
    // thousands): see Reported.
    std::vector<std::string> files;
    // For a cabinet's folders, which may hold other files besides messages: files that are no
    // message are passed over without a report: the engine's own type test decides (its report
    // 102 is left out), and as it writes nothing for such a file, no output file is made for it.
    // A file that cannot be opened is reported all the same: the search found it, so whatever
    // keeps it from opening is a failure. A step whose source is the file itself and whose output
    // file cannot be made tests the file, so that one that is no message is no error either.
    bool messagesOnly = false;
    // The sources are files that the plan's own search found (a step for one file of a pattern or a
    // folder): the engine opens each as it stands instead of searching for it again.
    bool sourcesFound = false;

    const std::vector<std::string>& Reported() const { return files.empty() ? sources : files; }
};

struct ConversionPlan {
    uint16_t flags = 0;
    int16_t margin = 0;
    int16_t lineLength = 80;
    std::vector<PlannedStep> steps;
    // Set when two different sources would be written to the same destination, so that one
    // output would silently replace the other, or when an output file is one of the sources.
    std::string error;
};

// The plan of sound settings (CheckConvertSettings is empty). -o: one call with every source
// unchanged, so the engine walks the patterns itself. -d: one call per matched file, in the
// order of the sources and of the matches.
ConversionPlan PlanConversion(const ConvertSettings& settings);

// The files that a call reports for a source: each file it matches, or the source itself where
// it matches nothing.
std::vector<std::string> FilesReported(const std::string& source);

// The call that converts the file at path into directory (joinable, see DirectoryForJoining),
// under the file's name or with the extension.
PlannedStep OneFileStep(const std::string& path, const std::string& directory,
                        const std::optional<std::string>& extension);

// The first two steps that would write different sources to the same destination, as a
// message; empty when there are none.
std::string FindOutputCollision(const std::vector<PlannedStep>& steps);

// The first step whose output file is one of the plan's sources, as a message; empty when there
// is none. Such a run would replace a file of the user's with a conversion of another.
std::string FindOutputOverSource(const std::vector<PlannedStep>& steps);

// Whether the file at path opens and is no message: in a cabinet's folder the one kind of file
// that is passed over. A file that cannot be opened may be a message, and is reported.
bool IsNoMessage(const std::string& path);

// Drops the destination from the files that a step reports (its sources, where they are files
// found): the engine passes over a match that is its own destination, so that a run never reads
// its own output.
void LeaveOutDestination(PlannedStep& step);

// The directory without trailing separators, so that joining gives one separator; "/" becomes
// "", which joins to "/name".
std::string DirectoryForJoining(std::string directory);

// The name of the output file of a source file named sourceName: the same name, or with an
// extension given, everything after its last dot replaced by it (a dot and the extension
// appended when it has none).
std::string OutputName(std::string_view sourceName, const std::optional<std::string>& extension);

}  // namespace dravlin::cli
