#include "app/PlexaraApp.h"

#include "services/DesktopIntegration.h"

#include <wx/log.h>
#include <wx/stdpaths.h>

void PlexaraApp::RegisterFileAssociation() {
    // Written at every normal start, so a program moved elsewhere is found again next time.
    wxString error;
    if (!DesktopIntegration::Register(wxStandardPaths::Get().GetExecutablePath(),
                                      DesktopIntegration::DataHome(), &error))
        wxLogWarning("The model file type could not be registered: %s", error);
}
