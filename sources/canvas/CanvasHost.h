#pragma once
// What a canvas asks of the window it sits in: the status line, the tool buttons, the settings a
// new model starts from, the other open models and their tabs. The main frame implements it; a
// canvas without a host (in tests, or drawing a picture) does without.

#include "model/Defaults.h"

#include <wx/colour.h>
#include <wx/string.h>

class PlexaraCanvas;
class wxWindow;

// The settings a new model (and a new line) starts from.
struct FramePreferences {
    ModelDefaults newObjects;
    wxColour line = Defaults::Line();
    int lineWidth = Defaults::kLineWidth;
};

class CanvasHost {
public:
    // The window dialogs about a canvas are shown over.
    virtual wxWindow* HostWindow() = 0;
    // `text` in field `field` of the status line (0 hints, 2 the zoom).
    virtual void ShowStatus(const wxString& text, int field) = 0;
    // Makes `id` the current tool and shows its button pressed.
    virtual void SelectTool(int id) = 0;
    virtual const FramePreferences& Preferences() const = 0;
    // Whether the mouse wheel scrolls (otherwise it zooms; with Ctrl it always zooms).
    virtual bool WheelScrolls() const = 0;
    // The canvas whose tab is shown, if any.
    virtual PlexaraCanvas* SelectedCanvas() const = 0;
    // A canvas took the keyboard focus.
    virtual void CanvasFocused(PlexaraCanvas* canvas) = 0;
    // Shows the fill style of the shown model on the ribbon.
    virtual void SetSolidColor(bool solid) = 0;
    // Opens the model file a link names in a tab (or shows its tab); false when it cannot.
    virtual bool OpenLinkedModel(const wxString& path) = 0;
    // The open model read from or saved to `path`, other than `except`; null when none is.
    virtual PlexaraCanvas* FindOpenModel(const wxString& path,
                                         const PlexaraCanvas* except) const = 0;
    // A new canvas for a model page, not yet shown; null when none could be made.
    virtual PlexaraCanvas* CreateCanvas() = 0;
    // Shows `canvas` in a new tab.
    virtual void AddModelPage(PlexaraCanvas* canvas, const wxString& caption, bool withIcon) = 0;
    // Stops the idea requests running for `canvas`.
    virtual void CancelAIRequests(PlexaraCanvas* canvas) = 0;
    // Runs a command of the main window's table, as its menu item or button would.
    virtual void RunCommand(int id) = 0;

protected:
    CanvasHost() = default;
    CanvasHost(const CanvasHost&) = default;
    CanvasHost& operator=(const CanvasHost&) = default;
    virtual ~CanvasHost() = default;
};
