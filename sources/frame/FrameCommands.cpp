// Command dispatch: every ribbon button, menu item and dropdown item arrives here, together with
// the update requests that decide which of them are usable.

#include "frame/PlexaraFrame.h"

#include "app/PlexaraApp.h"
#include "app/Resources.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "shapes/Cluster.h"
#include "shapes/Shape.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>

void PlexaraFrame::BindCommands() {
    for (int id : AllCommandIds()) {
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
    Bind(wxEVT_BUTTON, &PlexaraFrame::HandleCommand, this, ID_ALIGN_LEFT, ID_ALIGN_BOTTOM);
    // The recent files, newest first: what is typed is kept before another model shows.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            ModelForCommand();
            OpenRecentFile(static_cast<size_t>(event.GetId() - ID_RECENT_FIRST));
        },
        ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Enable(fileHistory && fileHistory->GetCount() > 0);
        },
        ID_RECENT_MENU);
}

void PlexaraFrame::HandleCommand(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

void PlexaraFrame::RunCommand(int id) {
    lastCommand = id;
    // Whatever is being typed belongs to the model before the command looks at it.
    PlexaraCanvas* canvas = ModelForCommand();

    switch (id) {
        case wxID_EXIT: Quit(); break;
        case wxID_HELP: OpenHelpPage("usingPlexara.html"); break;
        case ID_KEYBOARD_SHORTCUTS: OpenHelpPage("keyboardshortcutsWIN.html"); break;
        case ID_ALL_FUNCTIONS: OpenHelpPage("allfunctionsWIN.html"); break;
        case ID_HOW_TO: OpenHelpPage("howtowin.html"); break;
        case wxID_PRINT: OnPrint(); break;
        case wxID_PREVIEW: OnPrintPreview(); break;
        case wxID_ABOUT: ShowAbout(); break;
        case wxID_PREFERENCES:
        case ID_PARAMETERS:
            OnPreferences();
            break;
        case wxID_COPY:
            if (canvas) {
                canvas->PushUndo();
                canvas->CopySelection();
            }
            break;
        case wxID_PASTE:
            if (canvas)
                canvas->Paste();
            break;
        case wxID_CUT:
            // A copy, then the deletion as one step back.
            if (canvas && !canvas->selection.empty()) {
                canvas->CopySelection();
                canvas->DeleteShape(nullptr);
            }
            break;
        case ID_CIRCLE:
        case ID_RECTANGLE:
        case ID_HEXAGON:
        case ID_FLAT_HEXAGON:
        case ID_ROUNDED_RECTANGLE:
        case ID_TITLE:
        case ID_SELECTION: SelectTool(); break;
        case ID_UNDO:
            if (canvas)
                canvas->Undo();
            break;
        case ID_REDO:
            if (canvas)
                canvas->Redo();
            break;
        case ID_DELETE:
            SelectTool();
            if (canvas)
                canvas->DeleteShape(nullptr);
            break;
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT: AnimatedZoom(id); break;
        case ID_ZOOM_TO_FIT:
            if (canvas)
                canvas->ZoomToFit();
            break;
        case ID_PANNING:
            if (canvas)
                canvas->SetMode(ID_PANNING);
            break;
        case ID_LINK:
            SelectTool();
            if (canvas)
                canvas->AddLink();
            break;
        case ID_BREAK_LINK:
            SelectTool();
            if (canvas)
                canvas->BreakLink();
            break;
        case ID_ADD_NOTE:
            currentMode = id;
            if (canvas) {
                canvas->SetMode(id);
                canvas->AddNote();
            }
            break;
        case ID_DELETE_NOTE:
            currentMode = id;
            if (canvas) {
                canvas->SetMode(id);
                canvas->EraseNote();
            }
            break;
        case ID_CLUSTER:
            if (!canvas)
                break;
            if (canvas->selection.empty()) {
                wxMessageBox("You must select at least one shape to create a cluster", "Message",
                             wxOK | wxICON_INFORMATION);
                break;
            }
            canvas->CreateCluster(canvas->clusterShape);
            break;
        case ID_UNCLUSTER:
        case ID_REORGANISE: ClusterButton(id); break;
        case ID_COLLAPSE:
            if (canvas)
                canvas->CollapseAll();
            break;
        case ID_EXPAND:
            if (canvas)
                canvas->ExpandAll();
            break;
        case ID_DISTILL:
            if (canvas)
                canvas->Distill();
            break;
        case ID_BRAINSTORMING:
            OnBrainstormingMode();
            break;
        case ID_ASK_AI:
            OnAskYourAI();
            break;
        case ID_NEW_WITH_SHAPES:
            OnNewWithShapes();
            break;
        case ID_NEW: OnNewCommand(); break;
        case ID_SAVE: OnSave(); break;
        case ID_SAVE_AS: OnSaveAs(); break;
        case ID_SAVE_PICTURE:
            if (canvas)
                canvas->SaveAsPicture(pictureType);
            break;
        case ID_FIND: ShowFindBar(); break;
        case ID_EXPORT_MODEL:
            if (canvas)
                canvas->ExportModelDialog();
            break;
        case ID_SAVE_BMP:
        case ID_SAVE_GIF:
        case ID_SAVE_JPEG:
        case ID_SAVE_XPM:
        case ID_SAVE_TIFF:
            // The plain "Save as picture" button keeps the format chosen last.
            pictureType = id == ID_SAVE_BMP    ? wxBITMAP_TYPE_BMP
                          : id == ID_SAVE_GIF  ? wxBITMAP_TYPE_GIF
                          : id == ID_SAVE_JPEG ? wxBITMAP_TYPE_JPEG
                          : id == ID_SAVE_XPM  ? wxBITMAP_TYPE_XPM
                                               : wxBITMAP_TYPE_TIFF;
            if (canvas)
                canvas->SaveAsPicture(pictureType);
            break;
        case ID_SAVE_TEXT:
            OnSaveAsText();
            break;
        case ID_PROPERTIES:
            if (canvas)
                canvas->EditProperties();
            break;
        case ID_OPEN: OnOpenCommand(); break;
        case ID_OPEN_TEMPLATE: OnOpenTemplate(); break;
        case ID_SHAPE_COLOUR: UseShapeColourTool(); break;
        case ID_TEXT_COLOUR: UseTextColourTool(); break;
        case ID_CLUSTER_RECTANGLE:
        case ID_CLUSTER_ROUNDED:
        case ID_CLUSTER_ELLIPSE:
            clusterShape = id == ID_CLUSTER_RECTANGLE ? 3 : id == ID_CLUSTER_ROUNDED ? 2 : 4;
            if (canvas) {
                canvas->clusterShape = clusterShape;
                canvas->CreateCluster(clusterShape);
            }
            break;
        case ID_FULL_SCREEN: ToggleFullScreen(); break;
        case ID_SHOW_ICONS: ToggleIcons(); break;
        case ID_SHOW_NUMBERS: ToggleNumbers(); break;
        case ID_STAIRS_ARROW:
        case ID_CURVED_ARROW:
        case ID_STRAIGHT_ARROW:
            if (canvas)
                canvas->SetMode(id);
            break;
        case ID_IMPORT_TEXT:
            OnImportText();
            break;
        case ID_IMPORT_MAP: OnImportMap(); break;
        case ID_EXPORT_MAP: OnExportMap(); break;
        case ID_SAVE_TEMPLATE: OnSaveTemplate(); break;
        case ID_LINE: SetLineTool(); break;
        case ID_SNAP:
            if (canvas) {
                canvas->magnet = !canvas->magnet;
                if (magnetBar)
                    magnetBar->ToggleButton(ID_SNAP, canvas->magnet);
            }
            break;
        case ID_ALIGN_LEFT:
        case ID_ALIGN_CENTRE:
        case ID_ALIGN_RIGHT:
        case ID_ALIGN_TOP:
        case ID_ALIGN_MIDDLE:
        case ID_ALIGN_BOTTOM: AlignSelection(id); break;
        case ID_PAGE_SETUP: OnPageSetup(); break;
        case ID_CHECK_UPDATES:
            if (auto* app = dynamic_cast<PlexaraApp*>(wxTheApp))
                app->CheckForUpdates(true);
            break;
        case ID_LINE_1PX:
        case ID_LINE_2PX:
        case ID_LINE_5PX:
        case ID_LINE_10PX:
            lineWidth = id == ID_LINE_1PX ? 1 : id == ID_LINE_2PX ? 2 : id == ID_LINE_5PX ? 5 : 10;
            SetLineTool();
            break;
        default: wxLogWarning("Commande inconnue : ID = %d", id); break;
    }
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
    for (ButtonBar* bar : {shapesBar, actionsBar}) {
        if (!bar)
            continue;
        bar->ToggleButton(currentMode, false);
        bar->ToggleButton(tool, true);
    }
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
    event.Skip();
}

void PlexaraFrame::ClusterButton(int id) {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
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
    if (!canvas || canvas->IsZoomAnimationRunning())
        return;
    const bool in = id == ID_ZOOM_IN;
    if ((in && canvas->zoom >= 10.0) || (!in && canvas->zoom <= 0.1))
        return;
    const wxPoint anchor = canvas->ScreenToClient(wxGetMousePosition());
    canvas->StartAnimatedZoom(in ? canvas->zoom * 1.2 : canvas->zoom / 1.2, anchor);
}

void PlexaraFrame::ToggleFullScreen() {
    // The menu bar and the status bar stay: the way back must stay in sight.
    ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
}

wxPoint AlignmentOffset(int id, const wxRect& r, const wxRect& s) {
    switch (id) {
        case ID_ALIGN_LEFT: return {r.x - s.x, 0};
        case ID_ALIGN_CENTRE: return {(2 * r.x + r.width - 1) / 2 - s.width / 2 - s.x, 0};
        case ID_ALIGN_RIGHT: return {r.x + r.width - s.width - s.x, 0};
        case ID_ALIGN_TOP: return {0, r.y - s.y};
        case ID_ALIGN_MIDDLE: return {0, (2 * r.y + r.height - 1) / 2 - s.height / 2 - s.y};
        case ID_ALIGN_BOTTOM: return {0, r.y + r.height - s.height - s.y};
        default: return {0, 0};
    }
}

void PlexaraFrame::AlignSelection(int id) {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas || canvas->selection.empty())
        return;
    Shape* reference = canvas->selection.front();
    if (!reference)
        return;
    if (canvas->selection.size() < 2)
        return;
    // Copy the rectangle: moving a shape may lay its neighbours out again.
    const wxRect r = reference->rect;
    canvas->Edit([&] {
        for (Shape* s : canvas->selection)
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
    currentMode = ID_SHAPE_COLOUR;
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    canvas->SetMode(ID_SHAPE_COLOUR);
    canvas->SetShapesColour(canvas->defaultFillColour);
}

void PlexaraFrame::UseTextColourTool() {
    currentMode = ID_TEXT_COLOUR;
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    canvas->SetMode(ID_TEXT_COLOUR);
    canvas->SetTextColour(canvas->defaultTextColour);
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

void PlexaraFrame::OnFillStyleRadio(wxCommandEvent& event) {
    SetFillStyle(event.GetEventObject() == solidRadio);
}

void PlexaraFrame::SetFillStyle(bool solid) {
    solidColor = solid;
    PlexaraCanvas* canvas = ModelForCommand();
    // The fill style is stored with the model: changing it is an edit.
    if (canvas && canvas->solidColor != solid)
        canvas->Edit([&] { canvas->solidColor = solid; });
}

void PlexaraFrame::OnToggleIcons(wxCommandEvent&) {
    ToggleIcons();
}
void PlexaraFrame::OnToggleNumbers(wxCommandEvent&) {
    ToggleNumbers();
}

void PlexaraFrame::ToggleIcons() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas) {
        if (iconsBar)
            iconsBar->Resync(ID_SHOW_ICONS);
        return;
    }
    const bool show = !canvas->showIcons;
    canvas->showIcons = show;
    if (iconsBar)
        iconsBar->ToggleButton(ID_SHOW_ICONS, show);
    for (Shape* s : canvas->shapes)
        if (s)
            s->showIcons = show;
    for (Cluster* c : canvas->clusters)
        if (c)
            for (Shape* m : c->members)
                if (m)
                    m->showIcons = show;
    canvas->Refresh();
}

void PlexaraFrame::ToggleNumbers() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas) {
        if (iconsBar)
            iconsBar->Resync(ID_SHOW_NUMBERS);
        return;
    }
    canvas->showNumbers = !canvas->showNumbers;
    if (iconsBar)
        iconsBar->ToggleButton(ID_SHOW_NUMBERS, canvas->showNumbers);
    canvas->Refresh();
}

// ---------------------------------------------------------------------------------------------
// Enabled states

void PlexaraFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    UpdateCommandStates(event);
}

void PlexaraFrame::UpdateCommandStates(wxUpdateUIEvent& event) {
    auto enable = [](ButtonBar* bar, std::initializer_list<int> ids, bool on) {
        if (bar)
            for (int id : ids)
                bar->EnableButton(id, on);
    };
    PlexaraCanvas* canvas = SelectedCanvas();
    if (!canvas) {
        enable(developBar, {ID_COLLAPSE, ID_EXPAND, ID_DISTILL}, false);
        enable(saveBar, {ID_SAVE, ID_SAVE_AS, ID_SAVE_PICTURE, ID_SAVE_TEXT}, false);
        enable(magnetBar, {ID_SNAP}, false);
        enable(brainstormBar, {ID_ASK_AI}, false);
        return;
    }
    event.Skip();

    const bool anyShape = !canvas->shapes.empty();
    const bool anyCluster = !canvas->clusters.empty();
    const bool anything = anyShape || anyCluster;
    // The Save panel is worked out whole at every request, so that its buttons never depend on
    // which request came last: saving needs changes, pictures and text need something to show.
    // Save needs changes; Save as is always open, on the ribbon as in the File menu.
    enable(saveBar, {ID_SAVE}, canvas->modified);
    enable(saveBar, {ID_SAVE_AS}, true);
    enable(saveBar, {ID_SAVE_PICTURE, ID_SAVE_TEXT}, anything);
    enable(magnetBar, {ID_SNAP}, true);
    enable(brainstormBar, {ID_ASK_AI}, true);

    switch (event.GetId()) {
        case wxID_COPY: enable(actionsBar, {wxID_COPY}, !canvas->selection.empty()); break;
        case wxID_PASTE:
            event.Enable(!PlexaraCanvas::Clipboard().empty());
            enable(actionsBar, {wxID_PASTE}, !PlexaraCanvas::Clipboard().empty());
            break;
        case ID_DELETE:
        case ID_LINK:
        case ID_BREAK_LINK:
        case ID_ADD_NOTE:
        case ID_DELETE_NOTE:
            event.Enable(anything);
            enable(actionsBar, {ID_DELETE, ID_LINK, ID_BREAK_LINK, ID_ADD_NOTE, ID_DELETE_NOTE},
                   anything);
            break;
        case ID_ZOOM_TO_FIT: enable(zoomBar, {ID_ZOOM_TO_FIT}, true); break;
        case ID_CLUSTER: enable(clusterBar, {ID_CLUSTER}, anyShape); break;
        case ID_UNCLUSTER: event.Enable(anyCluster); break;
        case ID_COLLAPSE:
        case ID_EXPAND:
        case ID_DISTILL:
            event.Enable(anyCluster);
            enable(developBar, {ID_COLLAPSE, ID_EXPAND, ID_DISTILL}, anyCluster);
            break;
        case ID_PROPERTIES:
            event.Enable(anyShape);
            enable(actionsBar, {ID_PROPERTIES}, anyShape);
            break;
        case ID_EXPORT_MODEL: event.Enable(anything); break;
        case wxID_CUT: event.Enable(!canvas->selection.empty()); break;
        case ID_SNAP:
            if (magnetBar)
                magnetBar->ToggleButton(ID_SNAP, canvas->magnet);
            break;
        default: break;
    }
}

void PlexaraFrame::OnAlignmentUpdateUI(wxUpdateUIEvent& event) {
    PlexaraCanvas* canvas = SelectedCanvas();
    if (!canvas || !alignmentPanel)
        return;
    const bool enable = canvas->selection.size() >= 2;
    for (wxWindow* child : alignmentPanel->GetChildren())
        if (wxButton* button = dynamic_cast<wxButton*>(child))
            button->Enable(enable);
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Help and About

void PlexaraFrame::OpenHelpPage(const wxString& page) {
    const wxFileName file(Resources::HelpFolder(), page);
    if (!file.FileExists()) {
        wxLogError("The help page %s is missing.", file.GetFullPath());
        return;
    }
    wxBusyCursor busy;
    const wxString url = wxFileName::FileNameToURL(file);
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
    const PlexaraApp* app = dynamic_cast<PlexaraApp*>(wxTheApp);
    const wxString version = app ? app->currentVersion : wxString(PLEXARA_VERSION);
    wxMessageBox(AboutText(version), "PlexaraPro info", wxOK | wxICON_INFORMATION);
}
