// wdravlin: the desktop front end of Dravlin.
#include <QApplication>

#include "frontend/selectors/dialog_selectors.h"
#include "frontend/shell/wdv_appli.h"
#include "frontend/ui/pictures.h"

// Sets up the Qt application and returns the result of the shell's run; the selectors are declared
// before the shell that is given their address, so they outlive it.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("wdravlin");
    QApplication::setDesktopFileName("wdravlin");
    QApplication::setWindowIcon(dravlin::frontend::ui::LoadIcon("APPLI_ICON"));
    dravlin::frontend::DialogSelectors selectors;
    dravlin::frontend::WDVAppli appli;
    appli.SetSelectors(&selectors);
    return appli.Run();
}
