// The ribbon and the menu bar.

#include "frame/PlexaraFrame.h"

#include "frame/CommandIds.h"

bool PlexaraFrame::BuildRibbon()
{
    ribbon = new wxRibbonBar(this, wxID_ANY);
    currentMode = ID_SELECTION;
    return ribbon != nullptr;
}

void PlexaraFrame::BuildMenus() {}
