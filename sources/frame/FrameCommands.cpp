// Command dispatch: every ribbon button, menu item, dropdown item and canvas key that stands for a
// command arrives here and runs the command table's row (CommandTable.cpp), together with the
// update requests that decide from the same table which of them are usable.

#include "frame/PlexaraFrame.h"

#include "services/Resources.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "model/Cluster.h"
#include "model/Shape.h"
#include "frame/CommandTable.h"
#include "frame/ProgramContext.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>

// Each table row gets a menu handler and a ribbon click handler. The ribbon clicks of the icon and
// number toggles go straight to their own handlers, while their menu items still run the row
// through HandleCommand.
void PlexaraFrame::BindCommands() {
    for (const FrameCommand& command : FrameCommandTable()) {
        const int id = command.id;
        Bind(wxEVT_MENU, &PlexaraFrame::HandleCommand, this, id);
        if (id == ID_SHOW_ICONS)
            Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &PlexaraFrame::OnToggleIcons, this, id);
        else if (id == ID_SHOW_NUMBERS)
            Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &PlexaraFrame::OnToggleNumbers, this, id);
        else
            Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &PlexaraFrame::HandleCommand, this, id);
        // The alignment buttons have their own update handler.
        if (id < ID_ALIGN_LEFT || id > ID_ALIGN_BOTTOM)
            Bind(wxEVT_UPDATE_UI, &PlexaraFrame::OnUpdateUI, this, id);
    }
    // The alignment controls are plain buttons, so one range binding sends all their clicks to
    // HandleCommand.
    Bind(wxEVT_BUTTON, &PlexaraFrame::HandleCommand, this, ID_ALIGN_LEFT, ID_ALIGN_BOTTOM);
    // The recent files, newest first: what is typed is kept before another model shows.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            // The result is not used; the call only ends any text being typed before the recent
            // file opens.
            ModelForCommand();
            // The history index is the menu id minus ID_RECENT_FIRST, so ID_RECENT_FIRST + 2 opens
            // the third entry.
            OpenRecentFile(static_cast<size_t>(event.GetId() - ID_RECENT_FIRST));
        },
        ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // The recent-files submenu is greyed when there is no history or the history is empty.
            event.Enable(fileHistory && fileHistory->GetCount() > 0);
        },
        ID_RECENT_MENU);
}

void PlexaraFrame::HandleCommand(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

void PlexaraFrame::RunCommand(int id) {
    // Stored before the row runs, because SelectTool reads lastCommand to learn which tool button
    // was clicked.
    lastCommand = id;
    // Whatever is being typed belongs to the model before the command looks at it.
    PlexaraCanvas* canvas = ModelForCommand();
    // An unknown id only logs a warning; nothing runs.
    if (const FrameCommand* command = FindFrameCommand(id))
        command->run(*this, canvas, id);
    else
        wxLogWarning("Commande inconnue : ID = %d", id);
}

// ---------------------------------------------------------------------------------------------
// Tools

void PlexaraFrame::SelectTool() {
    const int tool = lastCommand;
    if (tool == currentMode) {
        // A click on the pressed button has released it; the tool itself stays.
        PressToolButton(currentMode);
        return;
    }
    // Both bars get the change, since the tool button may be on either: the old button is released
    // and the new one pressed.
    for (ButtonBar* bar : {shapesBar, actionsBar}) {
        if (!bar)
            continue;
        bar->ToggleButton(currentMode, false);
        bar->ToggleButton(tool, true);
    }
    // The mode changes on the model only when a model is open; the buttons are updated regardless.
    if (PlexaraCanvas* canvas = ModelForCommand())
        canvas->SetMode(tool);
}

void PlexaraFrame::SetLineTool() {
    if (PlexaraCanvas* canvas = ModelForCommand())
        canvas->SetMode(ID_LINE);
}

void PlexaraFrame::OnStraightArrowButton(wxCommandEvent&) {
    if (PlexaraCanvas* canvas = ModelForCommand())
        canvas->SetMode(ID_STRAIGHT_ARROW);
}

void PlexaraFrame::OnStairsArrowButton(wxCommandEvent&) {
    if (PlexaraCanvas* canvas = ModelForCommand())
        canvas->SetMode(ID_STAIRS_ARROW);
}

void PlexaraFrame::OnCurvedArrowButton(wxCommandEvent&) {
    if (PlexaraCanvas* canvas = ModelForCommand())
        canvas->SetMode(ID_CURVED_ARROW);
}

void PlexaraFrame::OnClusterButton(wxCommandEvent& event) {
    ClusterButton(event.GetId());
    // Skipped, so the other handlers of the same event still run.
    event.Skip();
}

void PlexaraFrame::ClusterButton(int id) {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    // ID_UNCLUSTER calls Uncluster; every other id calls ReorganiseCluster with null. Either way,
    // the model then goes back to the selection tool.
    if (id == ID_UNCLUSTER) {
        canvas->Uncluster();
    } else {
        canvas->ReorganiseCluster(nullptr);
    }
    canvas->SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// View

void PlexaraFrame::AnimatedZoom(int id) {
    PlexaraCanvas* canvas = ModelForCommand();
    // A zoom requested while an animation is still running is dropped, not queued.
    if (!canvas || canvas->IsZoomAnimationRunning())
        return;
    const bool in = id == ID_ZOOM_IN;
    // Zoom steps by a factor of 1.2 and stops once it has reached 10 or 0.1. For example, 1.0 goes
    // to 1.2 when zooming in, or to about 0.833 when zooming out.
    if ((in && canvas->Zoom() >= 10.0) || (!in && canvas->Zoom() <= 0.1))
        return;
    // The anchor is the mouse position, converted into the canvas's client coordinates.
    const wxPoint anchor = canvas->ScreenToClient(wxGetMousePosition());
    canvas->StartAnimatedZoom(in ? canvas->Zoom() * 1.2 : canvas->Zoom() / 1.2, anchor);
}

void PlexaraFrame::ToggleFullScreen() {
    // The menu bar and the status bar stay: the way back must stay in sight.
    ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
}

// Gives the move that lines s up with r on one axis. For example, centring s (x 0, width 20) on r
// (x 10, width 100) gives (2*10+100-1)/2 = 59, then 59-10-0 = 49, so s spans 49 to 68 and its
// centre sits on r's centre pixel, 59.
wxPoint AlignmentOffset(int id, const wxRect& r, const wxRect& s) {
    switch (id) {
        case ID_ALIGN_LEFT: return {r.x - s.x, 0};
        case ID_ALIGN_CENTRE: return {(2 * r.x + r.width - 1) / 2 - s.width / 2 - s.x, 0};
        case ID_ALIGN_RIGHT: return {r.x + r.width - s.width - s.x, 0};
        case ID_ALIGN_TOP: return {0, r.y - s.y};
        case ID_ALIGN_MIDDLE: return {0, (2 * r.y + r.height - 1) / 2 - s.height / 2 - s.y};
        case ID_ALIGN_BOTTOM: return {0, r.y + r.height - s.height - s.y};
        // Any id that is not an alignment id moves nothing.
        default: return {0, 0};
    }
}

void PlexaraFrame::AlignSelection(int id) {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas || canvas->Selection().empty())
        return;
    // The first selected shape is the reference; every other selected shape lines up with it.
    Shape* reference = canvas->Selection().front();
    if (!reference)
        return;
    // With fewer than two shapes selected there is nothing to align.
    if (canvas->Selection().size() < 2)
        return;
    // Copy the rectangle: moving a shape may lay its neighbours out again.
    const wxRect r = reference->rect;
    // All the moves happen inside one canvas Edit call. Null entries and the reference itself are
    // skipped.
    canvas->Edit([&] {
        for (Shape* s : canvas->Selection())
            if (s && s != reference)
                s->Move(AlignmentOffset(id, r, s->rect));
    });
}

// ---------------------------------------------------------------------------------------------
// Colours, fill style, icons and numbers

void PlexaraFrame::OnShapeColourTool(wxCommandEvent&) {
    UseShapeColourTool();
}
void PlexaraFrame::OnTextColourTool(wxCommandEvent&) {
    UseTextColourTool();
}

void PlexaraFrame::UseShapeColourTool() {
    // currentMode is set even when no model is open.
    currentMode = ID_SHAPE_COLOUR;
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    canvas->SetMode(ID_SHAPE_COLOUR);
    // Choosing the tool applies the model's new-object fill colour at once.
    canvas->SetShapesColour(canvas->NewObjects().fill);
}

void PlexaraFrame::UseTextColourTool() {
    currentMode = ID_TEXT_COLOUR;
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    canvas->SetMode(ID_TEXT_COLOUR);
    canvas->SetTextColour(canvas->NewObjects().text);
}

void PlexaraFrame::OnShapeColourPicked(wxColourPickerEvent& event) {
    PickShapeColour(event.GetColour());
}

void PlexaraFrame::OnTextColourPicked(wxColourPickerEvent& event) {
    PickTextColour(event.GetColour());
}

void PlexaraFrame::PickShapeColour(const wxColour& colour) {
    // Only this model's default changes; models created later start from the preferences.
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    canvas->SetShapesColour(colour);
}

void PlexaraFrame::PickTextColour(const wxColour& colour) {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    canvas->SetTextColour(colour);
}

// Solid only when the event came from solidRadio; any other radio means not solid.
void PlexaraFrame::OnFillStyleRadio(wxCommandEvent& event) {
    SetFillStyle(event.GetEventObject() == solidRadio);
}

void PlexaraFrame::SetFillStyle(bool solid) {
    // The frame keeps the choice even when no model is open.
    solidColor = solid;
    PlexaraCanvas* canvas = ModelForCommand();
    // The fill style is stored with the model: changing it is an edit.
    if (canvas && canvas->SolidFill() != solid)
        canvas->Edit([&] { canvas->GetModel().SetSolidFill(solid); });
}

void PlexaraFrame::OnToggleIcons(wxCommandEvent&) {
    ToggleIcons();
}
void PlexaraFrame::OnToggleNumbers(wxCommandEvent&) {
    ToggleNumbers();
}

void PlexaraFrame::ToggleIcons() {
    PlexaraCanvas* canvas = ModelForCommand();
    // With no model there is nothing to flip, so Resync returns the ribbon button to its state.
    if (!canvas) {
        if (iconsBar)
            iconsBar->Resync(ID_SHOW_ICONS);
        return;
    }
    // The new state is read from the model and then mirrored on the ribbon button.
    const bool show = !canvas->ShowsIcons();
    canvas->ShowIcons(show);
    if (iconsBar)
        iconsBar->ToggleButton(ID_SHOW_ICONS, show);
}

void PlexaraFrame::ToggleNumbers() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas) {
        if (iconsBar)
            iconsBar->Resync(ID_SHOW_NUMBERS);
        return;
    }
    // The state is read back after it is set, so the button shows what the model holds.
    canvas->ShowNumbers(!canvas->ShowsNumbers());
    if (iconsBar)
        iconsBar->ToggleButton(ID_SHOW_NUMBERS, canvas->ShowsNumbers());
}

// ---------------------------------------------------------------------------------------------
// Enabled states

void PlexaraFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    UpdateCommandStates(event);
}

// Returns the first bar, in this order, that holds a button with this id, or null.
ButtonBar* PlexaraFrame::BarOf(int id) const {
    for (ButtonBar* bar : {shapesBar, actionsBar, newBar, openBar, zoomBar, iconsBar, clusterBar,
                           developBar, brainstormBar, saveBar, printBar, magnetBar})
        if (bar && bar->HasButton(id))
            return bar;
    return nullptr;
}

void PlexaraFrame::UpdateCommandStates(wxUpdateUIEvent& event) {
    PlexaraCanvas* canvas = SelectedCanvas();
    // When no model is open the handler returns without skipping the event, so the menu items and
    // most buttons keep their previous state.
    if (!canvas) {
        // The menu items and most buttons keep their state; the buttons that need a model go
        // grey.
        for (const FrameCommand& command : FrameCommandTable())
            if (command.follows & ButtonOffWithoutModel)
                if (ButtonBar* bar = BarOf(command.id))
                    bar->EnableButton(command.id, false);
        return;
    }
    event.Skip();

    // The ribbon's buttons are worked out whole at every request, so that they never depend on
    // which request came last; the menu item and the pressed state only for the one asked.
    for (const FrameCommand& command : FrameCommandTable())
        if (command.follows & Button)
            if (ButtonBar* bar = BarOf(command.id))
                bar->EnableButton(command.id, IsUsable(command.enabled, canvas));
    // Only the row of the control being updated sets its menu item and its pressed state.
    const FrameCommand* asked = FindFrameCommand(event.GetId());
    if (!asked)
        return;
    if (asked->follows & MenuItem)
        event.Enable(IsUsable(asked->enabled, canvas));
    // A toggle row presses its ribbon button to match the model's state, such as icons shown.
    if (asked->checked)
        if (ButtonBar* bar = BarOf(asked->id))
            bar->ToggleButton(asked->id, asked->checked(*canvas));
}

void PlexaraFrame::OnAlignmentUpdateUI(wxUpdateUIEvent& event) {
    PlexaraCanvas* canvas = SelectedCanvas();
    if (!canvas || !alignmentPanel)
        return;
    // The alignment buttons are enabled from two selected shapes upward, the same threshold
    // AlignSelection uses.
    const bool enable = canvas->Selection().size() >= 2;
    for (wxWindow* child : alignmentPanel->GetChildren())
        if (wxButton* button = dynamic_cast<wxButton*>(child))
            button->Enable(enable);
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Help and About

void PlexaraFrame::OpenHelpPage(const wxString& page) {
    // The page is looked up in the help folder; a missing file is logged and nothing opens.
    const wxFileName file(Resources::HelpFolder(), page);
    if (!file.FileExists()) {
        wxLogError("The help page %s is missing.", file.GetFullPath());
        return;
    }
    // The busy cursor lasts until this method returns.
    wxBusyCursor busy;
    const wxString url = wxFileName::FileNameToURL(file);
    // The openUrl hook is used when it is set; otherwise the system's default browser opens the
    // page.
    if (openUrl)
        openUrl(url);
    else
        wxLaunchDefaultBrowser(url);
}

wxString AboutText(const wxString& version) {
    return wxString::Format("PlexaraPro version: %s\n%s", version,
                            wxGetLibraryVersionInfo().GetVersionString());
}

void PlexaraFrame::ShowAbout() {
    const ProgramContext* program = ProgramContext::Running();
    // The version comes from the running program context when there is one, otherwise from
    // PLEXARA_VERSION.
    const wxString version = program ? program->currentVersion : wxString(PLEXARA_VERSION);
    wxMessageBox(AboutText(version), "PlexaraPro info", wxOK | wxICON_INFORMATION);
}
