#include "cli/convert_plan.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "cli/own_output.h"
#include "cli/shown_text.h"
#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "engine/driver.h"
#include "platform/file_search.h"
#include "platform/input_file.h"
#include "platform/paths.h"

namespace dravlin::cli {
namespace {

bool HasPathSeparator(std::string_view text) {
    for (const char c : text) {
        if (platform::IsPathSeparator(c)) return true;
    }
    return false;
}

struct IdentityHash {
    size_t operator()(const platform::FileIdentity& file) const {
        return std::hash<uint64_t>()(file.inode * 31 + file.device);
    }
};

// The steps whose output file exists already, with that file. Most runs write into a directory
// that does not exist yet: its output files are not looked up one by one.
std::vector<std::pair<size_t, platform::FileIdentity>> ExistingOutputs(const std::vector<PlannedStep>& steps) {
    std::unordered_map<std::string_view, bool> directoryExists;
    std::vector<std::pair<size_t, platform::FileIdentity>> existing;
    for (size_t i = 0; i < steps.size(); ++i) {
        const PlannedStep& step = steps[i];
        if (step.kind != StepKind::kConvert) continue;
        const std::string_view directory(step.destination.data(), platform::DirectoryPartLength(step.destination));
        auto [known, added] = directoryExists.emplace(directory, false);
        if (added) known->second = platform::IdentifyFile(directory.empty() ? "." : std::string(directory)).has_value();
        if (!known->second) continue;
        if (const auto destination = platform::IdentifyFile(step.destination)) existing.emplace_back(i, *destination);
    }
    return existing;
}

// Leaves out the steps for a file that another step writes and that is no CIM file: the output
// of an earlier run into the same place (a folder converted into itself with --ext), which this
// run writes anew. A CIM file there is a source of the user's, never overwritten: its step stays,
// and the plan is refused.
void LeaveOutEarlierOutputs(std::vector<PlannedStep>& steps) {
    const auto existing = ExistingOutputs(steps);
    if (existing.empty()) return;
    struct Writers {
        size_t first;       // the first step that writes the file
        bool more = false;  // and a step for another source
    };
    std::unordered_map<platform::FileIdentity, Writers, IdentityHash> writersOf;
    for (const auto& [step, output] : existing) {
        const auto [known, added] = writersOf.emplace(output, Writers{step});
        if (!added && platform::PathKey(steps[known->second.first].sources.front()) !=
                          platform::PathKey(steps[step].sources.front())) {
            known->second.more = true;
        }
    }
    std::vector<bool> leftOut(steps.size(), false);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind != StepKind::kConvert || steps[i].sources.size() != 1) continue;
        const auto source = platform::IdentifyFile(steps[i].sources.front());
        if (!source) continue;
        const auto writers = writersOf.find(*source);
        const bool writtenByAnother =
            writers != writersOf.end() && (writers->second.first != i || writers->second.more);
        leftOut[i] = writtenByAnother && engine::CimFileKind(steps[i].sources.front()) == nullptr;
    }
    size_t i = 0;
    std::erase_if(steps, [&](const PlannedStep&) { return leftOut[i++]; });
}

// "--ext txt" and "--ext .txt" mean the same extension.
std::string_view ExtensionText(std::string_view extension) {
    // Just one leading dot is dropped, so ".tar.gz" gives "tar.gz", and an empty extension stays
    // empty.
    return (!extension.empty() && extension.front() == '.') ? extension.substr(1) : extension;
}

}  // namespace

// The result is never empty: a source without a match stands for itself, so that it can still be
// reported by name.
std::vector<std::string> FilesReported(const std::string& source) {
    std::vector<std::string> matches = platform::FindFiles(source);
    if (matches.empty()) matches.push_back(source);
    return matches;
}

unsigned JobCount(unsigned requested) {
    // hardware_concurrency may return 0 when the number of cores is unknown, and the inner max
    // turns that into 1. The cap applies to a requested number as well as to the detected one.
    return std::min(kMaxJobs, requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency()));
}

// Maps the name typed for standard output to the path the engine writes to; DestinationName turns
// that path back into words for messages.
std::string OutputPathOf(const std::string& outputFile) {
    return outputFile == kStandardOutputName ? kStandardOutputPath : outputFile;
}

std::string DestinationName(const std::string& destination) {
    return destination == kStandardOutputPath ? "standard output" : destination;
}

std::string DirectoryForJoining(std::string directory) {
    while (!directory.empty() && platform::IsPathSeparator(directory.back())) directory.pop_back();
    return directory;
}

// Returns the first broken rule, or an empty string when all hold. The order matters: once the
// first two lines have passed, exactly one of -o and -d is set, which the later rules and
// PlanConversion build on.
std::string CheckConvertSettings(const ConvertSettings& settings) {
    if (settings.outputFile && settings.outputDirectory) return "give either -o FILE or -d DIR, not both";
    if (!settings.outputFile && !settings.outputDirectory) return "give -o FILE or -d DIR";
    if (settings.cabinet && !settings.sources.empty()) return "give either SOURCEs or --cabinet DIR, not both";
    if (settings.cabinet && settings.cabinet->empty()) return "--cabinet needs a directory";
    if (settings.sources.empty() && !settings.cabinet) return "give at least one SOURCE";
    if (settings.outputFile && settings.outputFile->empty()) return "-o needs a file name";
    if (settings.outputDirectory && settings.outputDirectory->empty()) return "-d needs a directory";
    if (settings.append && !settings.outputFile) return "--append works with -o only";
    if (settings.extension && !settings.outputDirectory) return "--ext works with -d only";
    if (settings.extension && HasPathSeparator(*settings.extension)) return "--ext takes an extension, not a path";
    return {};
}

std::vector<std::string> IneffectiveSettings(const ConvertSettings& settings) {
    std::vector<std::string> warnings = IneffectiveOptions(settings.options);
    if (settings.jobs != 0 && settings.outputFile) warnings.push_back("-j has no effect with -o: it is always one run");
    return warnings;
}

// Without --ext the source's name is kept whole. An extension that is given but empty is still
// passed on, since only a missing optional means "keep".
std::string OutputName(std::string_view sourceName, const std::optional<std::string>& extension) {
    if (!extension) return std::string(sourceName);
    return platform::NameWithExtension(sourceName, ExtensionText(*extension));
}

ConversionPlan PlanConversion(const ConvertSettings& settings) {
    ConversionPlan plan;
    plan.flags = OptionFlagsOf(settings.options);
    plan.margin = static_cast<int16_t>(settings.options.margin);
    plan.lineLength = static_cast<int16_t>(settings.options.lineLength);

    if (settings.outputFile) {
        if (settings.append) plan.flags |= OPT_APPEND;
        PlannedStep step;
        step.sources = settings.sources;
        step.destination = OutputPathOf(*settings.outputFile);
        for (const std::string& source : settings.sources) {
            std::vector<std::string> files = FilesReported(source);
            step.files.insert(step.files.end(), files.begin(), files.end());
        }
        LeaveOutDestination(step);
        plan.steps.push_back(std::move(step));
        return plan;
    }

    const std::string directory = DirectoryForJoining(settings.outputDirectory.value_or(""));
    for (const std::string& source : settings.sources) {
        const std::vector<std::string> matches = platform::FindFiles(source);
        if (matches.empty()) {
            plan.steps.push_back(PlannedStep{StepKind::kNotFound, {source}, {}, {}});
            continue;
        }
        for (const std::string& path : matches) plan.steps.push_back(OneFileStep(path, directory, settings.extension));
    }
    LeaveOutEarlierOutputs(plan.steps);
    plan.error = FindOutputCollision(plan.steps);
    if (plan.error.empty()) plan.error = FindOutputOverSource(plan.steps);
    return plan;
}

bool IsNoMessage(const std::string& path) {
    // Opened here, not told by the type's number: a CIM file may hold any type byte.
    platform::InputFile in;
    return in.Open(path) && !engine::IsMessageType(engine::ProbeType(in));
}

void LeaveOutDestination(PlannedStep& step) {
    OwnOutput output;
    output.AddFile(step.destination);
    std::erase_if(step.sourcesFound ? step.sources : step.files,
                  [&](const std::string& file) { return output.Holds(file); });
}

PlannedStep OneFileStep(const std::string& path, const std::string& directory,
                        const std::optional<std::string>& extension) {
    PlannedStep step{StepKind::kConvert, {path},
                     platform::JoinPath(directory, OutputName(platform::NamePart(path), extension)), {}};
    // The path comes from a finished directory search; RunStep hands this flag on to the engine.
    step.sourcesFound = true;
    return step;
}

std::string FindOutputOverSource(const std::vector<PlannedStep>& steps) {
    // Only an output file that exists already can be a source: the sources are looked up only
    // when some output file exists.
    const auto existing = ExistingOutputs(steps);
    if (existing.empty()) return {};

    std::unordered_map<platform::FileIdentity, std::string_view, IdentityHash> sources;
    sources.reserve(steps.size());
    for (const PlannedStep& step : steps) {
        if (step.kind != StepKind::kConvert) continue;
        for (const std::string& source : step.sources) {
            if (const auto file = platform::IdentifyFile(source)) sources.emplace(*file, source);
        }
    }
    for (const auto& [step, destination] : existing) {
        if (const auto source = sources.find(destination); source != sources.end()) {
            return "the output of " + ShownName(steps[step].sources.front()) + " would be written over the source " +
                   ShownName(source->second) + " (give another directory or --ext)";
        }
    }
    return {};
}

std::string FindOutputCollision(const std::vector<PlannedStep>& steps) {
    // Keyed by the host's form of the path: where names ignore case, "A.txt" and "a.txt" are one file.
    std::unordered_map<std::string, std::string_view> sourceOf;  // destination -> the source written there
    sourceOf.reserve(steps.size());
    for (const PlannedStep& step : steps) {
        // Only steps with a single source are compared; a step that joins several sources into one
        // file does so on purpose.
        if (step.kind != StepKind::kConvert || step.sources.size() != 1) continue;
        const std::string_view source = step.sources.front();
        // With -d out, in/a.txt and old/a.txt both lead to out/a.txt: the second emplace adds
        // nothing and returns the entry of the first, whose source is then named in the message.
        const auto [known, added] = sourceOf.emplace(platform::PathKey(step.destination), source);
        // The same file named twice only writes the same output twice.
        if (!added && platform::PathKey(known->second) != platform::PathKey(source)) {
            return ShownName(known->second) + " and " + ShownName(source) + " would both be written to " +
                   ShownName(step.destination);
        }
    }
    return {};
}

}  // namespace dravlin::cli
