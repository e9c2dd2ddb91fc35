// The two source selectors as the main dialog's add and destination buttons open them.
#pragma once

#include "frontend/shell/source_list_commands.h"

namespace dravlin::frontend {

class DialogSelectors : public SourceSelectors {
public:
    bool PickCabinetFiles(ui::Dialog& parent, const MainDialogContext& context, WDVFile** files) override;
    bool PickWithFileSelector(ui::Dialog& parent, const MainDialogContext& context, std::string_view caption,
                              WDVBuffer& path, WDVFile** files) override;
};

}  // namespace dravlin::frontend
