#include "GuiMain.h"

#include <QtGlobal>

// Entry point of the loadable interface module. The command line never loads it, so terminal
// commands map none of the GUI libraries.
extern "C" Q_DECL_EXPORT int dustoria_run_gui(int* argc, char** argv)
{
    return runGui(*argc, argv);
}
