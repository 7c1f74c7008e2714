/*
 * Maps each frame command id to a handler that takes the frame, the current canvas (possibly null)
 * and the id. A row can also give what the command needs to be usable, where it appears, and a
 * pressed-state query. Rows that give only an id and handler take FrameCommand's defaults for the
 * rest. FindFrameCommand looks a row up by id. IsUsable decides from a Needs value and the canvas
 * state whether the command can run. Handlers that work on a model check the canvas for null
 * themselves.
 */
#include "frame/CommandTable.h"

#include "frame/ProgramContext.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "frame/PlexaraFrame.h"

#include <wx/msgdlg.h>

#include <algorithm>

namespace {

using F = PlexaraFrame;
using C = PlexaraCanvas;

// Any id without its own case, such as ID_HOW_TO, opens the how-to page.
void OpenHelp(F& f, int id) {
    switch (id) {
        case wxID_HELP: f.OpenHelpPage("usingPlexara.html"); break;
        case ID_KEYBOARD_SHORTCUTS: f.OpenHelpPage("keyboardshortcutsWIN.html"); break;
        case ID_ALL_FUNCTIONS: f.OpenHelpPage("allfunctionsWIN.html"); break;
        default: f.OpenHelpPage("howtowin.html"); break;
    }
}

void SelectTool(F& f, C*, int) {
    f.SelectTool();
}

// The tool goes first, then the selection is worked on (Delete, Link, Break link).
void ToolThen(F& f, C* c, int id) {
    // The tool is selected even when there is no canvas, so the frame's tool state changes in
    // every case.
    f.SelectTool();
    if (!c)
        return;
    // Any id other than ID_DELETE or ID_LINK is treated as breaking a link. The table sends only
    // those three ids here.
    if (id == ID_DELETE)
        c->DeleteShape(nullptr);
    else if (id == ID_LINK)
        c->AddLink();
    else
        c->BreakLink();
}

// Add a note, erase a note: the tool stays for the next shapes clicked.
void NoteTool(F& f, C* c, int id) {
    // The frame's mode is set before the canvas check, so it changes even with no model open.
    f.SetCurrentMode(id);
    if (!c)
        return;
    c->SetMode(id);
    if (id == ID_ADD_NOTE)
        c->AddNote();
    else
        c->EraseNote();
}

void CreateCluster(F&, C* c, int) {
    if (!c)
        return;
    // With nothing selected, a message explains why no cluster is made, and nothing else happens.
    if (c->Selection().empty()) {
        wxMessageBox("You must select at least one shape to create a cluster", "Message",
                     wxOK | wxICON_INFORMATION);
        return;
    }
    // The cluster takes the outline stored in the model's settings for new objects.
    c->CreateCluster(c->GetModel().NewObjects().clusterShape);
}

// A cluster of the shape chosen in the Cluster button's menu; later clusters take it too.
void CreateShapedCluster(F& f, C* c, int id) {
    // The cluster ids map to the outline codes 3, 2 and 4; any other id falls to 4.
    const int shape = id == ID_CLUSTER_RECTANGLE ? 3 : id == ID_CLUSTER_ROUNDED ? 2 : 4;
    f.SetClusterShape(shape);
    if (!c)
        return;
    // The shape goes to both the frame and the model, so the next plain Cluster command in this
    // model uses it too.
    c->GetModel().SetClusterShape(shape);
    c->CreateCluster(shape);
}

// The plain "Save as picture" button keeps the format chosen last.
void SavePictureAs(F& f, C* c, int id) {
    // Any id other than the BMP, GIF, JPEG or XPM ones gives TIFF.
    f.SetPictureType(id == ID_SAVE_BMP    ? wxBITMAP_TYPE_BMP
                     : id == ID_SAVE_GIF  ? wxBITMAP_TYPE_GIF
                     : id == ID_SAVE_JPEG ? wxBITMAP_TYPE_JPEG
                     : id == ID_SAVE_XPM  ? wxBITMAP_TYPE_XPM
                                          : wxBITMAP_TYPE_TIFF);
    if (c)
        c->SaveAsPicture(f.PictureType());
}

void LineWidth(F& f, C*, int id) {
    // For example, ID_LINE_5PX sets 5, and any id other than the first three sets 10. The line
    // tool is then selected with the new width.
    f.SetLineWidth(id == ID_LINE_1PX ? 1 : id == ID_LINE_2PX ? 2 : id == ID_LINE_5PX ? 5 : 10);
    f.SetLineTool();
}

void ToggleSnap(F& f, C* c, int) {
    if (!c)
        return;
    // The magnet is flipped first, and the snap button is then set from the canvas's new state so
    // the two agree.
    c->SetMagnet(!c->Magnet());
    if (f.magnetBar)
        f.magnetBar->ToggleButton(ID_SNAP, c->Magnet());
}

void CheckForUpdates(F&, C*, int) {
    // Nothing happens when no program context is running.
    if (ProgramContext* program = ProgramContext::Running())
        program->CheckForUpdates(true);
}

// Commands of the model alone: nothing happens without one.
void Copy(F&, C* c, int id) {
    if (c)
        c->ClipboardCommand(id);
}
void Undo(F&, C* c, int) {
    if (c)
        c->Undo();
}
void Redo(F&, C* c, int) {
    if (c)
        c->Redo();
}
void ZoomToFit(F&, C* c, int) {
    if (c)
        c->ZoomToFit();
}
void ModelTool(F&, C* c, int id) {
    if (c)
        c->SetMode(id);
}
void Collapse(F&, C* c, int) {
    if (c)
        c->CollapseAll();
}
void Expand(F&, C* c, int) {
    if (c)
        c->ExpandAll();
}
void Distill(F&, C* c, int) {
    if (c)
        c->Distill();
}
void SavePicture(F& f, C* c, int) {
    if (c)
        c->SaveAsPicture(f.PictureType());
}
void ExportModel(F&, C* c, int) {
    if (c)
        c->ExportModelDialog();
}
void Properties(F&, C* c, int) {
    if (c)
        c->EditProperties();
}

// kBoth places a command both as a menu item and as a button. kModelButton greys the button when
// no model is open.
constexpr unsigned kBoth = MenuItem | Button;
// A button that is usable whenever a model is open, grey when none is.
constexpr unsigned kModelButton = Button | ButtonOffWithoutModel;

}  // namespace

// The table is built once, on first call, and lives for the rest of the program. FindFrameCommand
// returns the first row with a given id, so the order of rows decides which one wins if an id were
// repeated.
const std::vector<FrameCommand>& FrameCommandTable() {
    // clang-format off
    static const std::vector<FrameCommand> table = {
        {wxID_EXIT, [](F& f, C*, int) { f.Quit(); }},
        {wxID_HELP, [](F& f, C*, int id) { OpenHelp(f, id); }},
        {wxID_PRINT, [](F& f, C*, int) { f.OnPrint(); }},
        {wxID_PREVIEW, [](F& f, C*, int) { f.OnPrintPreview(); }},
        {wxID_ABOUT, [](F& f, C*, int) { f.ShowAbout(); }},
        {wxID_PREFERENCES, [](F& f, C*, int) { f.OnPreferences(); }},
        {wxID_CUT, Copy, Needs::Selection, MenuItem},
        {wxID_COPY, Copy, Needs::Selection, Button},
        {wxID_PASTE, Copy, Needs::Clipboard, kBoth},
        {ID_CIRCLE, SelectTool},
        {ID_RECTANGLE, SelectTool},
        {ID_HEXAGON, SelectTool},
        {ID_FLAT_HEXAGON, SelectTool},
        {ID_ROUNDED_RECTANGLE, SelectTool},
        {ID_TITLE, SelectTool},
        {ID_UNDO, Undo},
        {ID_REDO, Redo},
        {ID_SELECTION, SelectTool},
        {ID_DELETE, ToolThen, Needs::Anything, kBoth},
        {ID_ZOOM_IN, [](F& f, C*, int id) { f.AnimatedZoom(id); }},
        {ID_ZOOM_OUT, [](F& f, C*, int id) { f.AnimatedZoom(id); }},
        {ID_ZOOM_TO_FIT, ZoomToFit, Needs::Model, Button},
        {ID_PANNING, ModelTool},
        {ID_LINK, ToolThen, Needs::Anything, kBoth},
        {ID_BREAK_LINK, ToolThen, Needs::Anything, kBoth},
        {ID_ADD_NOTE, NoteTool, Needs::Anything, kBoth},
        {ID_DELETE_NOTE, NoteTool, Needs::Anything, kBoth},
        {ID_CLUSTER, CreateCluster, Needs::Shapes, Button},
        {ID_UNCLUSTER, [](F& f, C*, int id) { f.ClusterButton(id); }, Needs::Clusters, MenuItem},
        {ID_REORGANISE, [](F& f, C*, int id) { f.ClusterButton(id); }},
        {ID_COLLAPSE, Collapse, Needs::Clusters, kBoth | ButtonOffWithoutModel},
        {ID_EXPAND, Expand, Needs::Clusters, kBoth | ButtonOffWithoutModel},
        {ID_DISTILL, Distill, Needs::Clusters, kBoth | ButtonOffWithoutModel},
        {ID_BRAINSTORMING, [](F& f, C*, int) { f.OnBrainstormingMode(); }},
        {ID_ASK_AI, [](F& f, C*, int) { f.OnAskYourAI(); }, Needs::Model, kModelButton},
        {ID_KEYBOARD_SHORTCUTS, [](F& f, C*, int id) { OpenHelp(f, id); }},
        {ID_ALL_FUNCTIONS, [](F& f, C*, int id) { OpenHelp(f, id); }},
        {ID_NEW_WITH_SHAPES, [](F& f, C*, int) { f.OnNewWithShapes(); }},
        {ID_NEW, [](F& f, C*, int) { f.OnNewCommand(); }},
        {ID_SAVE, [](F& f, C*, int) { f.OnSave(); }, Needs::Changes, kModelButton},
        {ID_SAVE_AS, [](F& f, C*, int) { f.OnSaveAs(); }, Needs::Model, kModelButton},
        {ID_SAVE_PICTURE, SavePicture, Needs::Anything, kModelButton},
        {ID_SAVE_BMP, SavePictureAs},
        {ID_SAVE_GIF, SavePictureAs},
        {ID_SAVE_JPEG, SavePictureAs},
        {ID_SAVE_XPM, SavePictureAs},
        {ID_SAVE_TIFF, SavePictureAs},
        {ID_SAVE_TEXT, [](F& f, C*, int) { f.OnSaveAsText(); }, Needs::Anything, kModelButton},
        {ID_PROPERTIES, Properties, Needs::Shapes, kBoth},
        {ID_OPEN, [](F& f, C*, int) { f.OnOpenCommand(); }},
        {ID_OPEN_TEMPLATE, [](F& f, C*, int) { f.OnOpenTemplate(); }},
        {ID_SHAPE_COLOUR, [](F& f, C*, int) { f.UseShapeColourTool(); }},
        {ID_TEXT_COLOUR, [](F& f, C*, int) { f.UseTextColourTool(); }},
        {ID_CLUSTER_RECTANGLE, CreateShapedCluster},
        {ID_CLUSTER_ROUNDED, CreateShapedCluster},
        {ID_CLUSTER_ELLIPSE, CreateShapedCluster},
        {ID_FULL_SCREEN, [](F& f, C*, int) { f.ToggleFullScreen(); }},
        {ID_SHOW_ICONS, [](F& f, C*, int) { f.ToggleIcons(); }},
        {ID_SHOW_NUMBERS, [](F& f, C*, int) { f.ToggleNumbers(); }},
        {ID_STAIRS_ARROW, ModelTool},
        {ID_CURVED_ARROW, ModelTool},
        {ID_STRAIGHT_ARROW, ModelTool},
        {ID_IMPORT_TEXT, [](F& f, C*, int) { f.OnImportText(); }},
        {ID_LINE, [](F& f, C*, int) { f.SetLineTool(); }},
        {ID_PARAMETERS, [](F& f, C*, int) { f.OnPreferences(); }},
        {ID_SNAP, ToggleSnap, Needs::Model, kModelButton, [](const C& c) { return c.Magnet(); }},
        {ID_ALIGN_LEFT, [](F& f, C*, int id) { f.AlignSelection(id); }},
        {ID_ALIGN_CENTRE, [](F& f, C*, int id) { f.AlignSelection(id); }},
        {ID_ALIGN_RIGHT, [](F& f, C*, int id) { f.AlignSelection(id); }},
        {ID_ALIGN_TOP, [](F& f, C*, int id) { f.AlignSelection(id); }},
        {ID_ALIGN_MIDDLE, [](F& f, C*, int id) { f.AlignSelection(id); }},
        {ID_ALIGN_BOTTOM, [](F& f, C*, int id) { f.AlignSelection(id); }},
        {ID_PAGE_SETUP, [](F& f, C*, int) { f.OnPageSetup(); }},
        {ID_CHECK_UPDATES, CheckForUpdates},
        {ID_HOW_TO, [](F& f, C*, int id) { OpenHelp(f, id); }},
        {ID_LINE_1PX, LineWidth},
        {ID_LINE_2PX, LineWidth},
        {ID_LINE_5PX, LineWidth},
        {ID_LINE_10PX, LineWidth},
        {ID_EXPORT_MODEL, ExportModel, Needs::Anything, MenuItem},
        {ID_FIND, [](F& f, C*, int) { f.ShowFindBar(); }},
        {ID_IMPORT_MAP, [](F& f, C*, int) { f.OnImportMap(); }},
        {ID_EXPORT_MAP, [](F& f, C*, int) { f.OnExportMap(); }},
        {ID_SAVE_TEMPLATE, [](F& f, C*, int) { f.OnSaveTemplate(); }},
    };
    // clang-format on
    return table;
}

const FrameCommand* FindFrameCommand(int id) {
    const std::vector<FrameCommand>& table = FrameCommandTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [id](const FrameCommand& row) { return row.id == id; });
    // The pointer refers into the static table and so stays valid after the call.
    return found == table.end() ? nullptr : &*found;
}

bool IsUsable(Needs needs, const PlexaraCanvas* canvas) {
    // A Nothing command is usable even with no canvas; every other need requires one.
    if (needs == Needs::Nothing)
        return true;
    if (!canvas)
        return false;
    switch (needs) {
        // Nothing is listed again only so that the switch names every Needs value.
        case Needs::Nothing:
        case Needs::Model: return true;
        // Anything means at least one shape or cluster exists.
        case Needs::Anything: return !canvas->Shapes().empty() || !canvas->Clusters().empty();
        case Needs::Shapes: return !canvas->Shapes().empty();
        case Needs::Clusters: return !canvas->Clusters().empty();
        case Needs::Selection: return !canvas->Selection().empty();
        // The clipboard belongs to the canvas class, not to one canvas, so pasting depends on it
        // alone.
        case Needs::Clipboard: return !PlexaraCanvas::Clipboard().empty();
        case Needs::Changes: return canvas->IsModified();
    }
    // Reached only for a value outside the listed Needs cases.
    return false;
}
