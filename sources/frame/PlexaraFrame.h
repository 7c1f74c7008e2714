#pragma once
// The main window: ribbon and menu bar on top, one notebook page per open model, status bar.
// Declared here once; its member functions live in the Frame*.cpp files, one concern per file.

#include "canvas/CanvasHost.h"
#include "frame/ButtonBar.h"
#include "services/WebRequest.h"
#include "model/Defaults.h"

#include <wx/aui/auibook.h>
#include <wx/clrpicker.h>
#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>

#include <wx/statusbr.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <vector>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class FindBar;
class PlexaraCanvas;
class RecoveryStore;
class SettingsManager;
class wxMenu;
class wxPageSetupDialogData;
class wxPrintData;
class wxPrintout;
namespace AIRequest {
struct Request;
}

class PlexaraFrame : public wxFrame, public CanvasHost {
public:
    ButtonBar* shapesBar = nullptr;
    ButtonBar* actionsBar = nullptr;
    ButtonBar* newBar = nullptr;
    ButtonBar* openBar = nullptr;
    ButtonBar* zoomBar = nullptr;
    ButtonBar* iconsBar = nullptr;
    ButtonBar* clusterBar = nullptr;
    ButtonBar* developBar = nullptr;
    ButtonBar* brainstormBar = nullptr;
    ButtonBar* saveBar = nullptr;
    ButtonBar* printBar = nullptr;
    ButtonBar* magnetBar = nullptr;
    wxRibbonPanel* alignmentPanel = nullptr;
    wxBitmapToggleButton* fillColourToggle = nullptr;
    wxBitmapToggleButton* textColourToggle = nullptr;
    // The straight, stairs and curved arrow tools of the Connection panel.
    std::vector<wxBitmapToggleButton*> arrowTools;
    wxRadioButton* gradientRadio = nullptr;
    wxRadioButton* solidRadio = nullptr;
    wxStatusBar* statusBar = nullptr;
    wxRibbonBar* ribbon = nullptr;
    wxBoxSizer* mainSizer = nullptr;
    // The key kept for provider `provider` (0 ChatGPT, 1 Claude, 2 Gemini, 3 Mistral).
    const wxString& ApiKey(int provider) const;
    void SetApiKey(int provider, const wxString& key);
    // The tool pressed on the ribbon.
    int CurrentMode() const { return currentMode; }
    void SetCurrentMode(int id) { currentMode = id; }
    int lastCommand = 0;
    bool solidColor = false;
    // The settings new models and lines start from (Preferences() reads them all).
    void SetShapeFillColour(const wxColour& colour) { preferences.newObjects.fill = colour; }
    void SetClusterFillColour(const wxColour& colour) {
        preferences.newObjects.clusterFill = colour;
    }
    void SetLineColour(const wxColour& colour) { preferences.line = colour; }
    void SetTitleFontSize(int size) { preferences.newObjects.titleFontSize = size; }
    void SetClusterShape(int shape) { preferences.newObjects.clusterShape = shape; }
    void SetLineWidth(int width) { preferences.lineWidth = width; }
    // What "Save as picture" writes (wxBitmapType): the format chosen last.
    int PictureType() const { return pictureType; }
    void SetPictureType(int type) { pictureType = type; }
    wxAuiNotebook* notebook = nullptr;
    // The settings file and the key store; made when the settings are first read.
    SettingsManager* Settings() const { return settings.get(); }
    void SetSettings(std::unique_ptr<SettingsManager> manager);
    int modelCounter = 1;

    PlexaraFrame();
    ~PlexaraFrame() override;

    // Model pages
    PlexaraCanvas* CreateCanvas() override;
    void AddModelPage(PlexaraCanvas* canvas, const wxString& caption,
                      bool withIcon = true) override;
    // Opens a model a shape links to in a new page, looking for it in the models folder by its
    // name when it is not where the link says. False when it cannot be read from either place.
    bool OpenLinkedModel(const wxString& path) override;
    // "Plexara Model % d" with the next model number.
    wxString NextModelCaption();
    // The canvas of the selected notebook page, or null.
    PlexaraCanvas* SelectedCanvas() const override;
    // The selected model, about to receive a command: whatever is being typed in it is kept
    // first. Every command, control, dialog and answer that changes a model reaches it here.
    PlexaraCanvas* ModelForCommand();

    // Called by canvases (CanvasHost.h)
    void CanvasFocused(PlexaraCanvas* canvas) override;
    // Releases every tool button of the Shapes and Actions bars and presses `id`'s.
    void PressToolButton(int id);
    void SetSolidColor(bool solid) override;
    wxWindow* HostWindow() override { return this; }
    void ShowStatus(const wxString& text, int field) override { SetStatusText(text, field); }
    void SelectTool(int id) override;
    const FramePreferences& Preferences() const override { return preferences; }
    bool WheelScrolls() const override { return wheelScrolls; }

    bool BuildStatusBar();

    // Forgets the canvas that last had the keyboard focus when it is `canvas`, whose page goes;
    // whichever it is when null.
    void ForgetCanvas(const PlexaraCanvas* canvas = nullptr);

    // ---- Ribbon and menus (FrameRibbon.cpp) ----
    bool BuildRibbon();
    void BuildMenus();
    // The colour pickers of the Colours panel.
    wxColourPickerCtrl* shapeColourPicker = nullptr;
    wxColourPickerCtrl* textColourPicker = nullptr;

    // ---- Commands (FrameCommands.cpp) ----
    void BindCommands();
    // Runs the command `id` on the selected model or on the application.
    void RunCommand(int id) override;
    void SelectTool();
    void SetLineTool();
    void UseShapeColourTool();
    void UseTextColourTool();
    void PickShapeColour(const wxColour& colour);
    void PickTextColour(const wxColour& colour);
    void SetFillStyle(bool solid);
    void ToggleIcons();
    void ToggleNumbers();
    // Uncluster (6019) or reorganise (6022) from the Cluster panel's small buttons.
    void ClusterButton(int id);
    // Zoom in (6010) or out (6011) in ten animated steps around the mouse pointer.
    void AnimatedZoom(int id);
    // Lines the selection up on its first object; `id` is one of the six alignment commands.
    void AlignSelection(int id);
    void ToggleFullScreen();
    void ShowAbout();
    // Opens one of the help pages shipped with the program in the default browser.
    void OpenHelpPage(const wxString& page);
    // Opens web addresses through `open` instead of the default browser (tests).
    using UrlOpener = std::function<bool(const wxString& url)>;
    void SetOpenUrl(UrlOpener open) { openUrl = std::move(open); }
    // Enabled states of the ribbon and menus for the selected model, from the command table.
    void UpdateCommandStates(wxUpdateUIEvent& event);
    // The ribbon bar holding the button of command `id`, or null.
    ButtonBar* BarOf(int id) const;

    // ---- Settings and preferences (FrameSettings.cpp) ----
    // Reads the defaults and keys kept from the last run; the table defaults where none are.
    void LoadSettings();
    // Writes them back: at exit, and after the preferences and AI dialogs.
    void SaveSettings();
    // The "Default parameters" dialog (5022, 6077).
    void OnPreferences();
    bool keysNotKeptTold = false;  // the person was told that keys cannot be kept

    // ---- File commands (FrameFile.cpp) ----
    void OnNewCommand();
    void OnOpenCommand();
    // Opens a model file in a new page; the page is added even when the file cannot be read.
    PlexaraCanvas* OpenFile(const wxString& path);
    // Closes every page but `keep` that holds a new model nobody has touched.
    void CloseUntouchedNewModels(PlexaraCanvas* keep);
    void OnOpenTemplate();
    // Both return whether the model was written.
    bool OnSave();
    bool OnSaveAs();
    // Asks in turn about every modified model; false as soon as one answer keeps the window open.
    bool AskToSaveAll();
    // Quit: closes the window once every modified model is saved or knowingly dropped.
    void Quit();
    void OnPrint();
    void OnPrintPreview();
    void OnPageSetup();
    // Prints / previews through the toolkit with the application's print settings. They take
    // ownership of the printouts.
    void PrintModel(wxPrintout* printout);
    bool PreviewModel(PlexaraCanvas* canvas, wxPrintout* preview, wxPrintout* printing);

    // ---- Ideas by hand, text import and export (FrameText.cpp) ----
    // Brainstorming into an empty model: a new one unless the selected model is empty.
    void OnBrainstormingMode();
    // A new model holding as many shapes of each kind as asked, in bands.
    void OnNewWithShapes();
    // A new model named after a text file, one shape per non-empty line.
    void OnImportText();
    // The selected model written as an outline indented with tabs.
    void OnSaveAsText();

    // ---- Maps in and out, templates (FrameMaps.cpp) ----
    // File › Import: an OPML, Markdown or mind map file into the selected model or a new one.
    void OnImportMap();
    // File › Export: the selected model as OPML, Markdown or a mind map.
    void OnExportMap();
    // The selected model written as a template into the person's templates folder.
    void OnSaveTemplate();

    // ---- Ideas from an AI provider (FrameAI.cpp) ----
    // "Ask your AI" (6027): the dialog, the key kept, the request sent; the answer comes later.
    void OnAskYourAI();
    // Cleans a key in place (blanks at both ends, line breaks anywhere). False, after saying why
    // unless the key is empty, when it cannot be a key of a provider whose keys have at least
    // `minimumLength` characters.
    bool CleanApiKey(wxString& key, size_t minimumLength = 50);
    // Sends provider `provider` (0 ChatGPT, 1 Claude, 2 Gemini, 3 Mistral) the question with
    // its kept key; says so and sends nothing when there is no key.
    void AskAI(int provider, const wxString& question, const wxString& answerFormat,
               const wxString& model, int count);
    // Every state of every AI request: the final one ends "Working..." and brings the ideas, or
    // says what went wrong.
    void OnAnyModelRequestState(WebRequestEvent& event);
    // Seconds an AI request may take from start to answer.
    void SetAITimeout(long seconds) { aiTimeout = seconds; }
    // The largest answer read.
    size_t aiMaxAnswer = 4 * 1024 * 1024;
    // The requests waiting for their answer, by event identifier.
    struct AIRequestInfo {
        int provider = 0;
        // The model that asked, showing "Working..." meanwhile; its ideas go there and nowhere
        // else. It may be closed before the answer comes.
        wxWeakRef<wxWindow> canvas;
        bool askedFromModel = false;  // false: no model was open, the ideas come in a box
        int count = 0;                // the number of ideas asked for: at most that many land
        bool cancelled = false;       // stopped by the person: its end says nothing
        WebRequest request;
    };
    std::map<int, AIRequestInfo> aiRequests;
    // Sends a request to provider `provider` (0 ChatGPT, 1 Claude, 2 Gemini, 3 Mistral) and
    // shows "Working..." on the model shown.
    void SendAIRequest(int provider, const AIRequest::Request& request, int count);
    bool aiAnswersBound = false;
    int aiNextSlot = 0;
    // Stops the requests `canvas` is waiting for (Cancel under "Working...", or Escape): its
    // animation goes at once, and their answers add nothing and say nothing.
    void CancelAIRequests(PlexaraCanvas* canvas) override;
    // The status bar while requests are in flight names the providers asked; "Ready" after.
    void ShowAIRequestsState();

    // ---- Recent files, last session, find bar, undo depth ----
    // (FrameSettings.cpp, FindBar.cpp)
    // The last models opened or saved, newest first, kept in the settings file; "Open recent"
    // in the File menu lists them. The toolkit's plain history: its GTK one would also write
    // the desktop's recent-files list, which a start with a file argument must leave alone.
    std::unique_ptr<wxFileHistoryBase> fileHistory;
    wxMenu* recentMenu = nullptr;
    // Puts `path` at the top of the list and keeps the list at once.
    void AddToRecentFiles(const wxString& path);
    // Opens the recent file `index` (0 newest); a file that is gone leaves the list, with a word.
    void OpenRecentFile(size_t index);
    // The preference "reopen the models of the last session at start-up".
    bool reopenSession = false;
    // The preference "the mouse wheel scrolls (Ctrl+wheel zooms)"; off, the wheel zooms.
    void SetWheelScrolls(bool scrolls) { wheelScrolls = scrolls; }
    // How many changes can be undone in each model (the setting "undodepth").
    int undoDepth = Defaults::kUndoDepth;
    // Gives every open model the undo depth.
    void ApplyUndoDepth();
    // The files of the models open now, in tab order; kept at exit as the last session.
    std::vector<wxString> OpenModelFiles() const;
    // The files kept as the last session.
    std::vector<wxString> LastSession() const;
    // At a start without a file: reopens the last session's models when the preference says
    // so, skipping the files that are gone.
    void ReopenLastSession();
    FindBar* findBar = nullptr;
    // Ctrl+Shift+F: shows the find bar with the keyboard in it.
    void ShowFindBar();
    void HideFindBar();

    // ---- One tab per model file (FrameOpenModels.cpp) ----
    // The model whose file is `path` (links and ".." resolved), other than `except`; or null.
    PlexaraCanvas* FindOpenModel(const wxString& path,
                                 const PlexaraCanvas* except = nullptr) const override;
    // Brings the tab of the model whose file is `path` to the front; null when none holds it.
    PlexaraCanvas* ShowOpenModel(const wxString& path);
    // The model's name: its file's, or the caption it was given when it has none.
    static wxString ModelName(const PlexaraCanvas* canvas);
    // `caption`, numbered when another tab already has that name.
    wxString UniqueCaption(const wxString& caption) const;
    // What each tab shows: the model's name, told apart from the others, "*" before it while the
    // model has unsaved changes.
    std::vector<wxString> TabCaptions() const;
    void UpdateTabCaptions();
    // When the model has no unsaved changes and its file changed on disk, asks whether to reload
    // it. True when it was reloaded.
    bool OfferReload(PlexaraCanvas* canvas);
    bool askingReload = false;

    // ---- Recovery copies of unsaved models (FrameRecovery.cpp) ----
    // While a model has unsaved changes, a copy of it goes to the recovery folder once it has
    // not changed for `recoveryDelayMs`, and at once when the window loses the focus. Saving or
    // closing the model removes its copy; a normal end leaves none.
    void SetRecoveryDelay(long ms) { recoveryDelayMs = ms; }
    // Starts the store and the timer; the constructor calls it (the setting "recoverydelay",
    // seconds, sets the delay).
    void StartRecovery();
    // Writes the copies that are due (all of them when `now`) and removes those of models that
    // are saved or gone.
    void UpdateRecovery(bool now = false);
    // Removes the copy of `canvas` (saved, or closed without saving).
    void ForgetRecoveryCopy(PlexaraCanvas* canvas);
    // At start-up: offers the models a crash or a kill left unsaved and reopens those chosen.
    void OfferRecovery();
    // Where the copies go.
    RecoveryStore* Recovery() const { return recovery.get(); }
    void SetRecoveryStore(std::unique_ptr<RecoveryStore> store);
    // ---- end of recovery ----

private:
    void OnSize(wxSizeEvent& event);
    void OnRibbonHelp(wxRibbonBarEvent& event);
    void OnPageChanging(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    // The window title names the selected model and shows whether it has unsaved changes.
    void OnIdle(wxIdleEvent& event);
    // Escape puts a shape or connection tool down wherever the keyboard focus is.
    void OnCharHook(wxKeyEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnActivateCheckFiles(wxActivateEvent& event);

    // ---- private: ribbon and menus ----
    void OnLineDropdown(wxRibbonButtonBarEvent& event);
    void OnClusterDropdown(wxRibbonButtonBarEvent& event);
    void OnPictureDropdown(wxRibbonButtonBarEvent& event);
    void BuildColoursPanel(wxRibbonPanel* panel);
    void BuildClusterPanel(wxRibbonPanel* panel);
    void BuildConnectionPanel(wxRibbonPanel* panel);
    void BuildAlignmentPanel(wxRibbonPanel* panel);

    // ---- private: commands ----
    void HandleCommand(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnAlignmentUpdateUI(wxUpdateUIEvent& event);
    void OnShapeColourTool(wxCommandEvent& event);
    void OnTextColourTool(wxCommandEvent& event);
    void OnShapeColourPicked(wxColourPickerEvent& event);
    void OnTextColourPicked(wxColourPickerEvent& event);
    void OnFillStyleRadio(wxCommandEvent& event);
    void OnToggleIcons(wxCommandEvent& event);
    void OnToggleNumbers(wxCommandEvent& event);
    void OnClusterButton(wxCommandEvent& event);
    void OnStraightArrowButton(wxCommandEvent& event);
    void OnStairsArrowButton(wxCommandEvent& event);
    void OnCurvedArrowButton(wxCommandEvent& event);

    // ---- private: file commands ----
    void OnClose(wxCloseEvent& event);
    // Set once every model has been asked about, so that closing does not ask again.
    bool closeConfirmed = false;

    // ---- private: recovery ----
    struct RecoveryEntry {
        wxWeakRef<wxWindow> canvas;
        unsigned id = 0;                // the copy's number in the store
        unsigned long revision = 0;     // the model's revision when last looked at
        long long changedAt = 0;        // when that revision was first seen (ms)
        unsigned long written = 0;      // the revision the copy holds
        bool hasCopy = false;
    };
    std::vector<RecoveryEntry> recoveryEntries;
    unsigned recoveryNextId = 1;
    wxTimer recoveryTimer;
    wxString recoveryErrorShown;
    bool recoveryWarned = false;       // the person was told copies cannot be written
    bool recoveryMessageOpen = false;  // that message (or the one after it) is showing
    void OnRecoveryTimer(wxTimerEvent& event);
    void OnRecoveryActivate(wxActivateEvent& event);
    void WriteRecoveryCopy(PlexaraCanvas* canvas, RecoveryEntry& entry);
    std::unique_ptr<RecoveryStore> recovery;
    long recoveryDelayMs = 30000;
    // ---- end of private: recovery ----

    // ---- private: state others change through the operations above ----
    wxString gptApiKey, claudeApiKey, geminiApiKey, mistralApiKey;
    int currentMode = 0;
    // What new models and new lines start with, as the person chose it.
    FramePreferences preferences;
    int pictureType = wxBITMAP_TYPE_JPEG;
    std::unique_ptr<SettingsManager> settings;
    // The canvas that last had the keyboard focus.
    PlexaraCanvas* currentCanvas = nullptr;
    // Opens a web address; the default browser unless a test puts something else here.
    UrlOpener openUrl;
    // Seconds an AI request may take from start to answer.
    long aiTimeout = 120;
    bool wheelScrolls = false;
};

// The menu a hybrid button's arrow opens: Line (6076), Cluster (6018) or Save as picture (6034).
std::unique_ptr<wxMenu> CreateDropdownMenu(int buttonId);

// How far the alignment command `id` moves `moved` to line it up on `reference`.
wxPoint AlignmentOffset(int id, const wxRect& reference, const wxRect& moved);

// Edits the page set-up in the toolkit's dialog (creating `pageSetup` when there is none) and
// hands the result to `print`. False when the person cancels.
bool EditPageSetup(wxWindow* parent, wxPageSetupDialogData*& pageSetup, wxPrintData* print);

// "PlexaraPro version: ..." and the toolkit's own version, as the About box shows them.
wxString AboutText(const wxString& version);

// Where a linked model may be: where the link says, then in the models folder by its name (a
// link made on Windows included).
std::vector<wxString> LinkedModelPlaces(const wxString& path, const wxString& modelsFolder);
