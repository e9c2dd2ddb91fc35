#include "cli/cabinet_plan.h"

#include <filesystem>
#include <system_error>

#include "cli/cabinet_listing.h"
#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "platform/file_search.h"
#include "platform/paths.h"
#include "platform/windows1252.h"

namespace dravlin::cli {

std::vector<std::string> FolderMessageFiles(const std::string& folderDirectory) {
    std::vector<std::string> messages;
    for (std::string& path : platform::FindFiles(platform::JoinPath(folderDirectory, "*.*"))) {
        if (engine::IsMessageType(engine::ProbeType(path))) messages.push_back(std::move(path));
    }
    return messages;
}

CabinetPlan PlanCabinetConversion(const ConvertSettings& settings) {
    CabinetPlan result;
    const FolderListing listing = ListCabinetFolders(*settings.cabinet);
    if (listing.result != LIST_OK) {
        result.failure = FolderListFailure(*settings.cabinet, listing.result);
        return result;
    }

    // The settings' own plan without sources gives the flags; the steps come per folder.
    ConvertSettings perFolder = settings;
    perFolder.cabinet.reset();
    perFolder.sources.clear();
    result.plan = PlanConversion(perFolder);
    result.plan.steps.clear();

    std::vector<std::string> everyMessage;
    for (const CabinetFolder& folder : listing.folders) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder.path, error)) {
            result.skippedFolders.push_back("dravlin: skipped the folder \"" +
                                            platform::Windows1252ToUtf8(folder.name) + "\": " + folder.path +
                                            " is no directory");
            continue;
        }
        const std::vector<std::string> messages = FolderMessageFiles(folder.path);
        if (settings.outputFile) {
            everyMessage.insert(everyMessage.end(), messages.begin(), messages.end());
            continue;
        }
        perFolder.outputDirectory =
            platform::JoinPath(DirectoryForJoining(*settings.outputDirectory), platform::NamePart(folder.path));
        result.outputDirectories.push_back(*perFolder.outputDirectory);
        perFolder.sources = messages;
        ConversionPlan folderPlan = PlanConversion(perFolder);
        for (PlannedStep& step : folderPlan.steps) result.plan.steps.push_back(std::move(step));
    }

    if (settings.outputFile) {
        if (!everyMessage.empty()) {
            perFolder.sources = std::move(everyMessage);
            result.plan.steps = PlanConversion(perFolder).steps;
        }
    } else {
        // Two folders whose directories have the same name would share an output directory.
        result.plan.error = FindOutputCollision(result.plan.steps);
    }
    return result;
}

}  // namespace dravlin::cli
