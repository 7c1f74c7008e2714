#include "canvas/PlexaraCanvas.h"

void PlexaraCanvas::EndTextEdit() {}
