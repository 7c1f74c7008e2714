/*
 * Makes PlexaraApp the application class that wxWidgets creates and runs.
 */
#include "app/PlexaraApp.h"

wxIMPLEMENT_APP(PlexaraApp);
