#include "canvas/PlexaraCanvas.h"

void PlexaraCanvas::PushUndo() {}
