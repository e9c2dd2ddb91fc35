#include "cli/cabinet_plan.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

#include "cli/cabinet_listing.h"
#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "platform/file_search.h"
#include "platform/paths.h"
#include "platform/windows1252.h"

namespace dravlin::cli {
namespace {

// The FileType of every file, tested on up to `jobs` threads: a large cabinet has thousands of
// files, and no engine starts before all of them are known.
std::vector<uint8_t> ProbeTypes(const std::vector<std::string>& paths, unsigned jobs) {
    std::vector<uint8_t> types(paths.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < paths.size();) types[i] = engine::ProbeType(paths[i]);
    };
    {
        std::vector<std::jthread> helpers;
        for (size_t i = 1; i < std::min<size_t>(jobs, paths.size()); ++i) helpers.emplace_back(work);
        work();
    }
    return types;
}

// The files of one folder within the files of every folder.
struct FolderFiles {
    std::string directory;
    size_t begin = 0;
    size_t end = 0;
};

}  // namespace

CabinetPlan PlanCabinetConversion(const ConvertSettings& settings) {
    CabinetPlan result;
    const FolderListing listing = ListCabinetFolders(*settings.cabinet);
    if (listing.result != LIST_OK) {
        result.failure = FolderListFailure(*settings.cabinet, listing.result);
        return result;
    }

    // The settings' own plan without sources gives the flags; the steps come per folder.
    ConvertSettings withoutSources = settings;
    withoutSources.cabinet.reset();
    withoutSources.sources.clear();
    result.plan = PlanConversion(withoutSources);
    result.plan.steps.clear();

    std::vector<std::string> directories;  // of the folders on disk
    for (const CabinetFolder& folder : listing.folders) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder.path, error)) {
            result.skippedFolders.push_back("dravlin: skipped the folder \"" +
                                            platform::Windows1252ToUtf8(folder.name) + "\": " + folder.path +
                                            " is no directory");
            continue;
        }
        directories.push_back(folder.path);
    }

    if (settings.outputFile) {
        // One call over every folder: the engine tests each file's type as it opens it, so
        // the files are not opened twice.
        PlannedStep step;
        step.destination = *settings.outputFile;
        step.messagesOnly = true;
        for (const std::string& directory : directories) {
            step.sources.push_back(platform::JoinPath(directory, "*.*"));
            std::vector<std::string> files = FilesReported(step.sources.back());
            step.files.insert(step.files.end(), files.begin(), files.end());
        }
        if (!step.sources.empty()) result.plan.steps.push_back(std::move(step));
        return result;
    }

    // One call per message: only the files of the five message types get an output file, as the
    // message list finds them but without the list's limit on the number of files.
    std::vector<std::string> files;  // every file of every folder, folder after folder
    std::vector<FolderFiles> folders;
    for (const std::string& directory : directories) {
        const size_t begin = files.size();
        for (std::string& path : platform::FindFiles(platform::JoinPath(directory, "*.*"))) {
            files.push_back(std::move(path));
        }
        folders.push_back({directory, begin, files.size()});
    }
    const std::vector<uint8_t> types = ProbeTypes(files, JobCount(settings.jobs));

    for (const FolderFiles& folder : folders) {
        const std::string directory =
            platform::JoinPath(DirectoryForJoining(*settings.outputDirectory), platform::NamePart(folder.directory));
        result.outputDirectories.push_back(directory);
        for (size_t i = folder.begin; i < folder.end; ++i) {
            if (engine::IsMessageType(types[i])) {
                result.plan.steps.push_back(OneFileStep(files[i], directory, settings.extension));
            }
        }
    }
    // Two folders whose directories have the same name would share an output directory.
    result.plan.error = FindOutputCollision(result.plan.steps);
    return result;
}

}  // namespace dravlin::cli
