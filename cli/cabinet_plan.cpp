#include "cli/cabinet_plan.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

#include "cli/cabinet_listing.h"
#include "platform/file_search.h"
#include "platform/paths.h"

namespace dravlin::cli {
namespace {

// The output directory of a folder with -d: named after the folder's directory.
std::string OutputDirectoryOf(const ConvertSettings& settings, const std::string& folderDirectory) {
    return platform::JoinPath(DirectoryForJoining(*settings.outputDirectory), platform::NamePart(folderDirectory));
}

}  // namespace

CabinetPlan PlanCabinetConversion(const ConvertSettings& settings) {
    CabinetPlan result;
    CabinetRunFolders folders = ListRunFolders(*settings.cabinet);
    result.failure = std::move(folders.failure);
    result.skippedFolders = std::move(folders.skippedFolders);
    if (!result.failure.empty()) return result;

    // The settings' own plan without sources gives the flags; the steps come per folder.
    ConvertSettings withoutSources = settings;
    withoutSources.cabinet.reset();
    withoutSources.sources.clear();
    result.plan = PlanConversion(withoutSources);
    result.plan.steps.clear();

    std::vector<std::string> directories;  // of the folders on disk
    for (CabinetFolder& folder : folders.folders) directories.push_back(std::move(folder.path));

    if (settings.outputFile) {
        // One call over every folder's files: the engine tests each file's type as it opens it,
        // so the files are not opened twice. The files found here are the sources, so that every
        // report of a file that cannot be opened is one of them, never a folder without files.
        PlannedStep step;
        step.destination = OutputPathOf(*settings.outputFile);
        step.messagesOnly = true;
        step.sourcesFound = true;
        for (const std::string& directory : directories) {
            std::vector<std::string> files = platform::FindFiles(platform::JoinPath(directory, "*.*"));
            step.sources.insert(step.sources.end(), files.begin(), files.end());
        }
        LeaveOutDestination(step);
        if (!step.sources.empty()) result.plan.steps.push_back(std::move(step));
        return result;
    }

    // One call per file into the folder's output directory. Only the files of the five message
    // types get an output file, as the message list finds them but without the list's limit on
    // the number of files: each is tested by the worker that converts it.
    std::vector<std::vector<PlannedStep>> folderSteps(directories.size());
    std::atomic<size_t> nextFolder{0};
    const auto planFolders = [&] {
        for (size_t i; (i = nextFolder.fetch_add(1)) < directories.size();) {
            const std::string outputDirectory = OutputDirectoryOf(settings, directories[i]);
            for (const std::string& path : platform::FindFiles(platform::JoinPath(directories[i], "*.*"))) {
                folderSteps[i].push_back(OneFileStep(path, outputDirectory, settings.extension));
                folderSteps[i].back().messagesOnly = true;
            }
        }
    };
    {
        // The folders are searched side by side: the workers wait for the whole plan.
        std::vector<std::jthread> helpers;
        for (size_t i = 1; i < std::min<size_t>(JobCount(settings.jobs), directories.size()); ++i) {
            helpers.emplace_back(planFolders);
        }
        planFolders();
    }
    std::vector<PlannedStep>& steps = result.plan.steps;
    size_t fileCount = 0;
    for (const std::vector<PlannedStep>& folder : folderSteps) fileCount += folder.size();
    steps.reserve(fileCount);
    for (size_t i = 0; i < directories.size(); ++i) {
        result.outputDirectories.push_back(OutputDirectoryOf(settings, directories[i]));
        std::move(folderSteps[i].begin(), folderSteps[i].end(), std::back_inserter(steps));
    }
    if (!FindOutputCollision(steps).empty()) {
        // Two files would share an output file. Only messages get one, so their types decide
        // whether two messages really would (two folders whose directories have the same name
        // share an output directory). A file that cannot be opened may be one, and is reported
        // when its turn comes.
        std::vector<PlannedStep> messages;
        for (PlannedStep& step : steps) {
            if (IsNoMessage(step.sources.front())) continue;
            messages.push_back(std::move(step));
        }
        steps = std::move(messages);
        result.plan.error = FindOutputCollision(steps);
    }
    if (result.plan.error.empty()) result.plan.error = FindOutputOverSource(steps);
    return result;
}

}  // namespace dravlin::cli
