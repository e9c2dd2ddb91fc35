/*
 * Walks a plan's steps one after another on a single engine, which is set up once before the first
 * step and released after the summary. A source without a match is only logged; any other step
 * becomes one engine call whose statuses reach the shared log through a window made for that step.
 */
#include "cli/conversion_run.h"

#include "cli/status_log.h"
#include "dravlinw.h"
#include "engine/driver.h"
#include "engine/engine.h"

namespace dravlin::cli {

int ExecutePlan(const ConversionPlan& plan, const StatusTextTable& texts, std::ostream& err) {
    engine::Engine engine;
    if (engine::InitEngine(engine) != ENGINE_OK) {
        err << "dravlin: not enough memory for the engine's work buffers\n";
        return kExitUsage;
    }

    StatusLog log(texts, err);
    bool unwritable = false;
    for (const PlannedStep& step : plan.steps) {
        if (step.kind == StepKind::kNotFound) {
            log.Report(step.sources.front(), STATUS_NOT_FOUND);
            continue;
        }
        std::vector<const char*> sources;
        sources.reserve(step.sources.size() + 1);
        for (const std::string& source : step.sources) sources.push_back(source.c_str());
        // The engine gets no count, so the null pointer ends the list. The pointers refer to the
        // plan's own strings, which outlive the call.
        sources.push_back(nullptr);

        StatusWindow window(log, step.files);
        const uint16_t result = engine::RunConversion(engine, plan.flags, plan.margin, plan.lineLength,
                                                      step.destination.c_str(), sources.data(), window.Window());
        if (result == ENGINE_DEST_ERROR) {
            // The engine refuses an existing CIM file as destination in the same way as one it
            // cannot open, and says which in neither case.
            err << "dravlin: cannot write " << step.destination << ": it cannot be opened or is a CIM file\n";
            log.CountUnwritten(step.files.size());
            unwritable = true;
        }
    }
    log.WriteSummary();
    engine::ExitEngine(engine);

    // An unwritable destination outranks file errors, even when later steps succeeded.
    if (unwritable) return kExitUsage;
    return log.Errors() == 0 ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
