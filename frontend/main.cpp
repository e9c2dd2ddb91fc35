// wdravlin: the desktop front end of Dravlin.
#include "frontend/selectors/dialog_selectors.h"
#include "frontend/shell/wdv_appli.h"
#include "frontend/ui/application.h"

// Locals are destroyed in reverse order, so selectors outlives appli, which is handed its address,
// and application outlives them both.
int main(int argc, char** argv) {
    dravlin::frontend::ui::Application application(argc, argv, "wdravlin", "APPLI_ICON");
    dravlin::frontend::DialogSelectors selectors;
    dravlin::frontend::WDVAppli appli;
    appli.SetSelectors(&selectors);
    return appli.Run();
}
