#pragma once
// The main window: ribbon and menu bar on top, one notebook page per open model, status bar.
// Declared here once; its member functions live in the Frame*.cpp files, one concern per file.

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

class PlexaraCanvas;
class SettingsManager;

class PlexaraFrame : public wxFrame {
public:
    wxRibbonButtonBar* shapesBar = nullptr;
    wxRibbonButtonBar* actionsBar = nullptr;
    wxRibbonButtonBar* newBar = nullptr;
    wxRibbonButtonBar* openBar = nullptr;
    wxRibbonButtonBar* zoomBar = nullptr;
    wxRibbonButtonBar* iconsBar = nullptr;
    wxRibbonButtonBar* clusterBar = nullptr;
    wxRibbonButtonBar* developBar = nullptr;
    wxRibbonButtonBar* brainstormBar = nullptr;
    wxRibbonButtonBar* saveBar = nullptr;
    wxRibbonButtonBar* printBar = nullptr;
    wxRibbonButtonBar* magnetBar = nullptr;
    wxRibbonPanel* alignmentPanel = nullptr;
    wxBitmapToggleButton* fillColourToggle = nullptr;
    wxBitmapToggleButton* textColourToggle = nullptr;
    wxRadioButton* gradientRadio = nullptr;
    wxRadioButton* solidRadio = nullptr;
    wxStatusBar* statusBar = nullptr;
    wxRibbonBar* ribbon = nullptr;
    wxBoxSizer* mainSizer = nullptr;
    wxString gptApiKey, claudeApiKey, geminiApiKey, mistralApiKey;
    int currentMode = 0;
    int lastCommand = 0;
    bool solidColor = false;
    wxColour shapeFillColour{0, 255, 255};
    wxColour clusterFillColour{89, 226, 133};
    wxColour textColour{0, 0, 0};
    wxColour lineColour{0, 0, 0};
    int clusterShape = 4;
    int pictureType = wxBITMAP_TYPE_JPEG;
    int shapeFontSize = 12, clusterFontSize = 16, titleFontSize = 18, numberFontSize = 12;
    int lineWidth = 2;
    wxAuiNotebook* notebook = nullptr;
    SettingsManager* settings = nullptr;
    int modelCounter = 1;

    PlexaraFrame();
    ~PlexaraFrame() override;

    // Model pages
    PlexaraCanvas* CreateCanvas();
    void AddModelPage(PlexaraCanvas* canvas, const wxString& caption);
    // "Plexara Model % d" with the next model number.
    wxString NextModelCaption();
    // The canvas of the selected notebook page, or null.
    PlexaraCanvas* SelectedCanvas() const;

    // Called by canvases
    void CanvasFocused(PlexaraCanvas* canvas);
    // Releases every tool button of the Shapes and Actions bars and presses `id`'s.
    void PressToolButton(int id);
    void SetSolidColor(bool solid);

    // Opens one of the help pages shipped with the program in the default browser.
    void OpenHelpPage(const wxString& page);

    bool BuildRibbon();
    bool BuildStatusBar();
    void BuildMenus();
    void BindCommands();

    // The canvas that last had the keyboard focus.
    PlexaraCanvas* currentCanvas = nullptr;

private:
    void OnSize(wxSizeEvent& event);
    void OnRibbonHelp(wxRibbonBarEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
};
