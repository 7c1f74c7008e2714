// Command dispatch.

#include "frame/PlexaraFrame.h"

#include "app/Resources.h"

#include <wx/filename.h>
#include <wx/utils.h>

void PlexaraFrame::BindCommands() {}

void PlexaraFrame::OpenHelpPage(const wxString& page)
{
    const wxFileName file(Resources::HelpFolder(), page);
    wxLaunchDefaultBrowser(wxFileName::FileNameToURL(file));
}
