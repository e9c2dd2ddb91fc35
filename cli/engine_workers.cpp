/*
 * Brings up engines one by one and shuts them down, stopping at the first that fails to
 * initialise.
 */
#include "cli/engine_workers.h"

namespace dravlin::cli {

void StartEngines(std::vector<std::unique_ptr<engine::Engine>>& engines, size_t count, EnginesWanted wanted) {
    for (size_t i = 0; i < count; ++i) {
        auto engine = std::make_unique<engine::Engine>();
        if (engine::InitEngine(*engine) != ENGINE_OK) break;
        engines.push_back(std::move(engine));
    }
    if (wanted == EnginesWanted::kEvery && engines.size() < count) {
        EndEngines(engines);
        // EndEngines leaves the vector filled, so without this the caller would count ended
        // engines as usable.
        engines.clear();
    }
}

void EndEngines(std::vector<std::unique_ptr<engine::Engine>>& engines) {
    for (const std::unique_ptr<engine::Engine>& engine : engines) engine::ExitEngine(*engine);
}

}  // namespace dravlin::cli
