/*
 * Saving and loading both ignore their arguments and return false.
 */
#include "canvas/PlexaraCanvas.h"

bool PlexaraCanvas::SaveModel(const wxString&) { return false; }
bool PlexaraCanvas::LoadModel(const wxString&, bool) { return false; }
