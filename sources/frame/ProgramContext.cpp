/*
 * Finds the running program's context by casting the wxWidgets application object; null when it is
 * not one.
 */
#include "frame/ProgramContext.h"

#include <wx/app.h>

ProgramContext* ProgramContext::Running() {
    return dynamic_cast<ProgramContext*>(wxTheApp);
}
