// Construction of the main window, its model pages and its status bar.

#include "frame/PlexaraFrame.h"

#include "services/Resources.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "services/RecoveryStore.h"
#include "services/SettingsManager.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace {

wxBitmapBundle TabImage() {
    return wxArtProvider::GetBitmapBundle(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16));
}

}  // namespace

PlexaraFrame::PlexaraFrame() {
    Bind(wxEVT_SIZE, &PlexaraFrame::OnSize, this);
    Bind(wxEVT_RIBBONBAR_HELP_CLICK, &PlexaraFrame::OnRibbonHelp, this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, &PlexaraFrame::OnPageChanging, this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &PlexaraFrame::OnPageChanged, this);
    Bind(wxEVT_IDLE, &PlexaraFrame::OnIdle, this);
    Bind(wxEVT_CHAR_HOOK, &PlexaraFrame::OnCharHook, this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &PlexaraFrame::OnPageClose, this);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &PlexaraFrame::OnClusterDropdown, this,
         ID_CLUSTER);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &PlexaraFrame::OnPictureDropdown, this,
         ID_SAVE_PICTURE);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &PlexaraFrame::OnLineDropdown, this, ID_LINE);
    Bind(wxEVT_UPDATE_UI, &PlexaraFrame::OnAlignmentUpdateUI, this, ID_ALIGN_LEFT, ID_ALIGN_BOTTOM);
    Bind(wxEVT_CLOSE_WINDOW, &PlexaraFrame::OnClose, this);
    Bind(wxEVT_ACTIVATE, &PlexaraFrame::OnActivateCheckFiles, this);

    if (!Create(nullptr, wxID_ANY, wxTheApp ? wxTheApp->GetAppName() : wxString("PlexaraPro"),
                wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)) {
        wxLogMessage("Failed building frame");
        return;
    }
    SetSize(FromDIP(wxSize(1200, 900)));
    BindCommands();

    const wxBitmapBundle icon = Resources::SvgBundle("icon.svg", wxSize(256, 256));
    if (icon.IsOk()) {
        wxIconBundle icons;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            icons.AddIcon(icon.GetIcon(wxSize(size, size)));
        SetIcons(icons);
    }
    // The ribbon's pickers and the first model start from what was kept.
    LoadSettings();

    if (!BuildRibbon()) {
        wxLogMessage("Failed building ribbon");
        return;
    }
    if (!BuildStatusBar()) {
        wxLogMessage("Failed building statusbar");
        return;
    }
    ribbon->Realise();
    BuildMenus();

    notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(1200, 1000)),
                                 wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    if (PlexaraCanvas* canvas = CreateCanvas()) {
        // The first model starts in the Selection tool, as every new model does; in no tool
        // at all a click on it would do nothing.
        canvas->SetMode(ID_SELECTION);
        notebook->Freeze();
        canvas->SetCaption(NextModelCaption());
        notebook->AddPage(canvas, canvas->Caption(), false, TabImage());
        notebook->SetPageToolTip(0, "New Plexara Model");
        notebook->Thaw();
    }

    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(ribbon, 0, wxEXPAND);
    mainSizer->Add(notebook, 1, wxEXPAND);
    SetSizer(mainSizer);

    if (notebook->GetPageCount() > 0) {
        notebook->SetSelection(0);
        // The first model takes the keys from the start, as every model does once shown.
        if (PlexaraCanvas* canvas = SelectedCanvas())
            canvas->SetFocus();
    }
    if (iconsBar)
        iconsBar->ToggleButton(ID_SHOW_ICONS, true);
    // -- recovery --
    StartRecovery();
    // -- end of recovery --
}

PlexaraFrame::~PlexaraFrame() {
    SaveSettings();
    // -- recovery: a normal end leaves no copy behind --
    recoveryTimer.Stop();
    recovery.reset();
    // -- end of recovery --
}

bool PlexaraFrame::BuildStatusBar() {
    statusBar =
        new wxStatusBar(this, wxWindow::NewControlId(), wxSTB_DEFAULT_STYLE, "ID_STATUSBAR");
    if (!statusBar)
        return false;
    const int widths[] = {-1, 200, 200};
    statusBar->SetFieldsCount(3, widths);
    statusBar->SetStatusText("Ready", 0);
    statusBar->SetStatusText("State : OK", 1);
    statusBar->SetStatusText("Zoom level : 100%", 2);
    SetStatusBar(statusBar);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Model pages

PlexaraCanvas* PlexaraFrame::CreateCanvas() {
    PlexaraCanvas* canvas = new PlexaraCanvas(notebook);
    if (!canvas || !canvas->GetHandle()) {
        delete canvas;
        wxMessageBox("Failed creating new Canvas", "Message", wxOK | wxICON_INFORMATION);
        return nullptr;
    }
    canvas->SetHost(this);
    canvas->ApplyDefaults();
    canvas->SetUndoDepth(static_cast<size_t>(undoDepth));
    // Every model starts in the resting tool; selecting its page presses the button.
    canvas->SetModeQuietly(ID_SELECTION);
    return canvas;
}

wxString PlexaraFrame::NextModelCaption() {
    return wxString::Format("Plexara Model % d", modelCounter++);
}

void PlexaraFrame::AddModelPage(PlexaraCanvas* canvas, const wxString& caption, bool withIcon) {
    if (!canvas)
        return;
    canvas->SetCaption(UniqueCaption(caption));
    notebook->AddPage(canvas, canvas->Caption(), false, withIcon ? TabImage() : wxBitmapBundle());
    UpdateTabCaptions();
    const int index = notebook->GetPageIndex(canvas);
    if (index != wxNOT_FOUND)
        notebook->SetSelection(index);
}

PlexaraCanvas* PlexaraFrame::ModelForCommand() {
    PlexaraCanvas* canvas = SelectedCanvas();
    if (canvas)
        canvas->EndTextEdit();
    return canvas;
}

PlexaraCanvas* PlexaraFrame::SelectedCanvas() const {
    if (!notebook)
        return nullptr;
    const int index = notebook->GetSelection();
    if (index == wxNOT_FOUND)
        return nullptr;
    return dynamic_cast<PlexaraCanvas*>(notebook->GetPage(index));
}

void PlexaraFrame::ForgetCanvas(const PlexaraCanvas* canvas) {
    if (!canvas || canvas == currentCanvas)
        currentCanvas = nullptr;
}

void PlexaraFrame::CanvasFocused(PlexaraCanvas* canvas) {
    currentCanvas = canvas;
    SetSolidColor(canvas->SolidFill());
}

void PlexaraFrame::SetSolidColor(bool solid) {
    solidColor = solid;
    if (gradientRadio)
        gradientRadio->SetValue(!solid);
    if (solidRadio)
        solidRadio->SetValue(solid);
    if (ribbon)
        ribbon->Refresh();
}

void PlexaraFrame::SelectTool(int id) {
    currentMode = id;
    PressToolButton(id);
}

void PlexaraFrame::PressToolButton(int id) {
    for (wxRibbonButtonBar* bar : {shapesBar, actionsBar}) {
        if (!bar)
            continue;
        for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
            wxRibbonButtonBarButtonBase* button = bar->GetItem(i);
            const int buttonId = bar->GetItemId(button);
            if (IsToolCommand(buttonId))
                bar->ToggleButton(buttonId, false);
        }
        bar->ToggleButton(id, true);
    }
    // The colour tools are tools too: their buttons show whether they are the one in use.
    if (fillColourToggle)
        fillColourToggle->SetValue(id == ID_SHAPE_COLOUR);
    if (textColourToggle)
        textColourToggle->SetValue(id == ID_TEXT_COLOUR);
    for (wxBitmapToggleButton* arrowTool : arrowTools)
        arrowTool->SetValue(arrowTool->GetId() == id);
}

// ---------------------------------------------------------------------------------------------
// Events

void PlexaraFrame::OnSize(wxSizeEvent& event) {
    if (ribbon)
        ribbon->Show(event.GetSize().GetWidth() >= 200);
    event.Skip();
}

void PlexaraFrame::OnRibbonHelp(wxRibbonBarEvent&) {
    OpenHelpPage("usingPlexara.html");
}

void PlexaraFrame::OnPageChanging(wxAuiNotebookEvent& event) {
    // What is being typed on the page being left is kept before another page shows.
    if (notebook) {
        const int old = notebook->GetSelection();
        if (old != wxNOT_FOUND)
            if (auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(old)))
                canvas->EndTextEdit();
    }
    event.Skip();
}

void PlexaraFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    wxString title = wxTheApp ? wxTheApp->GetAppName() : wxString("PlexaraPro");
    // The tabs carry the unsaved marker too, and the title repeats the selected one.
    UpdateTabCaptions();
    if (notebook) {
        const int index = notebook->GetSelection();
        if (SelectedCanvas())
            title = notebook->GetPageText(index) + " - " + title;
    }
    if (GetTitle() != title)
        SetTitle(title);
}

void PlexaraFrame::OnCharHook(wxKeyEvent& event) {
    PlexaraCanvas* canvas = SelectedCanvas();
    // While the model waits for ideas, Escape stops waiting, as the Cancel under "Working..."
    // does.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && canvas &&
        canvas->animPanel && !canvas->editingText) {
        CancelAIRequests(canvas);
        return;
    }
    // While a text is typed, Escape belongs to the text control.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && canvas &&
        !canvas->editingText && canvas->Mode() != ID_SELECTION) {
        canvas->SetMode(ID_SELECTION);
        return;
    }
    // Then it leaves full screen, as everywhere else.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && IsFullScreen() &&
        !(canvas && canvas->editingText)) {
        ShowFullScreen(false);
        return;
    }
    event.Skip();
}

void PlexaraFrame::OnPageChanged(wxAuiNotebookEvent& event) {
    const int index = event.GetSelection();
    if (index == wxNOT_FOUND) {
        if (ribbon && ribbon->GetPageCount() > 0)
            ribbon->GetPage(0)->Enable(false);
        return;
    }
    if (ribbon && ribbon->GetPageCount() > 0)
        ribbon->GetPage(0)->Enable(true);
    if (notebook->GetSelection() != index)
        notebook->SetSelection(index);
    PlexaraCanvas* canvas = SelectedCanvas();
    if (!canvas)
        return;
    canvas->SetMode(canvas->Mode());
    // The shown model takes the keys at once: the zoom keys work without a click first.
    canvas->SetFocus();
    SetStatusText(wxString::Format("Zoom level : %.0f%%", canvas->Zoom() * 100), 2);
    // A hint about the page that was left no longer applies.
    SetStatusText("Ready", 0);
    SetSolidColor(canvas->SolidFill());
    // The view toggles show this page's own choices.
    if (iconsBar) {
        iconsBar->ToggleButton(ID_SHOW_ICONS, canvas->ShowsIcons());
        iconsBar->ToggleButton(ID_SHOW_NUMBERS, canvas->ShowsNumbers());
    }
    if (magnetBar)
        magnetBar->ToggleButton(ID_SNAP, canvas->Magnet());
    // A model shown again may have been changed on disk meanwhile.
    CallAfter([this] { OfferReload(SelectedCanvas()); });
}

void PlexaraFrame::OnPageClose(wxAuiNotebookEvent& event) {
    PlexaraCanvas* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(event.GetSelection()));
    // What is being typed is part of the model the question is about.
    if (canvas)
        canvas->EndTextEdit();
    // A model is closed only once its changes are saved or knowingly dropped.
    if (canvas && !canvas->AskToSave()) {
        event.Veto();
        return;
    }
    // Saved or knowingly dropped: its recovery copy is no longer needed.
    ForgetRecoveryCopy(canvas);
    ForgetCanvas(canvas);
}
