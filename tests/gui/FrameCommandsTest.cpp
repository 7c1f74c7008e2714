// Command dispatch of the main window: every identifier reaches its action, tool selection,
// enabled states with and without a model, alignment, colours, icons, zoom, About and help.

#include "support/FrameFixture.h"

#include "services/Resources.h"
#include "commands/CommandIds.h"
#include "commands/KeyTable.h"
#include "commands/RibbonTable.h"
#include "frame/CommandTable.h"
#include "frame/FindBar.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/uri.h>

#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

// Adds a rectangle at (x, y) with 0 as its third argument, and returns it so callers can select it
// or move it.
Shape* AddShape(PlexaraCanvas* canvas, int x, int y) {
    return canvas->AddRectangle(x, y, 0);
}

// The save-changes prompt as the frame shows it, answered with `answer`; with wxCANCEL the frame
// stays open.
auto Question(int answer) {
    return ExpectMessage("Do you want to save your modifications ?", "Model has changed", answer);
}

// Maps each help command to the file name the opened URL must end in; the check below looks ids up
// with at(), so every help command needs an entry here.
const std::map<int, const char*> helpPages = {
    {wxID_HELP, "usingPlexara.html"},
    {ID_KEYBOARD_SHORTCUTS, "keyboardshortcutsWIN.html"},
    {ID_ALL_FUNCTIONS, "allfunctionsWIN.html"},
    {ID_HOW_TO, "howtowin.html"},
};

// Commands whose operation belongs to a part of the program not built here yet: they are
// accepted quietly and change nothing.
const std::set<int> waiting = {
    ID_CHECK_UPDATES,
};

}  // namespace

// Each command id gets a check that runs it and asserts its effect; the loop at the end requires a
// check for every id in AllCommandIds, and the size comparison allows no extras.
TEST_F(FrameTest, EveryCommandReachesItsAction) {
    PlexaraCanvas* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    using Check = std::function<void(int id)>;
    // The canvas's mode and the frame's record of it must both equal the tool.
    auto modeIs = [this](int id) {
        EXPECT_EQ(Canvas()->Mode(), id);
        EXPECT_EQ(frame->CurrentMode(), id);
    };
    // Among the five buttons checked in the two bars, only the chosen tool's is pressed, and only
    // in a bar that has it; ID_TITLE, for instance, leaves all five released.
    auto tool = [&](int id) {
        RunCommand(id);
        modeIs(id);
        for (ButtonBar* bar : {frame->shapesBar, frame->actionsBar})
            for (int other : {ID_HEXAGON, ID_CIRCLE, ID_SELECTION, ID_DELETE, ID_LINK})
                EXPECT_EQ(bar->IsButtonPressed(other), other == id && bar->HasButton(id));
    };
    // The format is kept for the next picture, and the picture is asked for at once.
    auto picture = [&](int id, int type) {
        // A shape is added first, so the command has something to picture and goes on to the file
        // dialog, which is answered with an empty name.
        AddShape(canvas, 700, 500);
        wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
        EXPECT_EQ(frame->PictureType(), type);
    };
    // The outline is kept for the next cluster, and a cluster is asked for at once: with
    // nothing selected the model says so.
    auto outline = [&](int id, int style) {
        // With the selection emptied, the cluster half of the command is expected to report that
        // no shape is selected.
        Canvas()->Deselect(nullptr);
        wxTEST_DIALOG(RunCommand(id),
                      ExpectMessage("No shapes selected !", "Information", wxOK));
        // The chosen outline is stored in the preferences: rectangle 3, rounded 2, ellipse 4.
        EXPECT_EQ(frame->Preferences().newObjects.clusterShape, style);
    };
    auto width = [&](int id, int px) {
        // Selection mode is set first, so the switch to the line tool can only come from the width
        // command.
        RunCommand(ID_SELECTION);
        RunCommand(id);
        EXPECT_EQ(frame->Preferences().lineWidth, px);
        EXPECT_EQ(Canvas()->Mode(), ID_LINE);
    };
    auto align = [&](int id) {
        // Two shapes at different x and y, so every alignment moves the second; the expected move
        // is the offset that brings it onto the first.
        Shape* a = AddShape(canvas, 100, 100);
        Shape* b = AddShape(canvas, 400, 300);
        canvas->Deselect(nullptr);
        canvas->Select(a);
        canvas->Select(b);
        const wxRect before = b->rect;
        RunCommand(id);
        EXPECT_EQ(b->rect.GetPosition(),
                  before.GetPosition() + AlignmentOffset(id, a->rect, before));
        EXPECT_NE(b->rect, before);
    };
    auto zoom = [&](int id) {
        // Zoom starts from 1.0, so zoom in targets 1.2 and zoom out targets 1/1.2, about 0.833;
        // the timer is stopped so the animation does not run into later checks.
        canvas->SetZoom(1.0);
        RunCommand(id);
        EXPECT_TRUE(canvas->IsZoomAnimationRunning());
        EXPECT_DOUBLE_EQ(canvas->zoomTarget, id == ID_ZOOM_IN ? 1.2 : 1.0 / 1.2);
        EXPECT_EQ(canvas->animSteps, 10);
        canvas->zoomTimer->Stop();
    };

    std::map<int, Check> checks = {
        {wxID_EXIT,
         [&](int id) {
             // Marked modified so Exit asks first; Cancel must keep the frame open, and the flag
             // is cleared again so later steps see no pending changes.
             canvas->SetModified(true);
             wxTEST_DIALOG(RunCommand(id), Question(wxCANCEL));
             EXPECT_FALSE(Closing());
             canvas->SetModified(false);
         }},
        {wxID_PRINT,
         [&](int id) {
             wxTEST_DIALOG(RunCommand(id),
                           ExpectMessage("Nothing to print !", "Error", wxOK));
         }},
        {wxID_PREVIEW,
         [&](int id) {
             wxTEST_DIALOG(RunCommand(id),
                           ExpectMessage("Nothing to preview !", "Error", wxOK));
         }},
        {wxID_ABOUT,
         [&](int id) {
             wxTEST_DIALOG(RunCommand(id),
                           ExpectMessage(AboutText("1.1.0"), "PlexaraPro info", wxOK));
         }},
        {ID_ZOOM_IN, zoom},
        {ID_ZOOM_OUT, zoom},
        {ID_ZOOM_TO_FIT,
         [&](int id) {
             // Zoom to fit runs over 20 steps, unlike the 10 of a single zoom in or out.
             AddShape(canvas, 50, 50);
             RunCommand(id);
             EXPECT_TRUE(canvas->IsZoomAnimationRunning());
             EXPECT_EQ(canvas->animSteps, 20);
             canvas->zoomTimer->Stop();
         }},
        {ID_PANNING,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_ADD_NOTE,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_DELETE_NOTE,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_CLUSTER,
         [&](int id) {
             // An empty selection, so the cluster command refuses with its own message.
             canvas->Deselect(nullptr);
             wxTEST_DIALOG(RunCommand(id),
                           ExpectMessage("You must select at least one shape to create a cluster",
                                         "Message", wxOK));
         }},
        {ID_UNCLUSTER,
         [&](int id) {
             // Uncluster and Reorganise are each expected to put the hexagon tool down and return
             // to selection.
             canvas->SetMode(ID_HEXAGON);
             RunCommand(id);
             modeIs(ID_SELECTION);
         }},
        {ID_REORGANISE,
         [&](int id) {
             canvas->SetMode(ID_HEXAGON);
             RunCommand(id);
             modeIs(ID_SELECTION);
         }},
        {ID_NEW,
         [&](int id) {
             // New adds a page, and page 0 is then brought back so Canvas() again returns the
             // model that `canvas` holds.
             const size_t before = PageCount();
             RunCommand(id);
             EXPECT_EQ(PageCount(), before + 1);
             frame->notebook->SetSelection(0);
         }},
        {ID_SAVE,
         [&](int id) {
             // With no file name, Save is expected to ask for one in a file dialog.
             canvas->SetFileName(wxString());
             wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
         }},
        {ID_SAVE_AS, [&](int id) { wxTEST_DIALOG(RunCommand(id), ExpectFile("")); }},
        {ID_OPEN,
         [&](int id) {
             wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
             // A cancelled open must leave the same model on screen.
             EXPECT_EQ(Canvas(), canvas);
         }},
        {ID_OPEN_TEMPLATE,
         [&](int id) {
             wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
             EXPECT_EQ(Canvas(), canvas);
         }},
        {ID_SAVE_BMP, [&](int id) { picture(id, wxBITMAP_TYPE_BMP); }},
        {ID_SAVE_GIF, [&](int id) { picture(id, wxBITMAP_TYPE_GIF); }},
        {ID_SAVE_JPEG, [&](int id) { picture(id, wxBITMAP_TYPE_JPEG); }},
        {ID_SAVE_XPM, [&](int id) { picture(id, wxBITMAP_TYPE_XPM); }},
        {ID_SAVE_TIFF, [&](int id) { picture(id, wxBITMAP_TYPE_TIFF); }},
        {ID_SHAPE_COLOUR,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
             // The colour tools are distinguished only by which of the two toggles is on.
             EXPECT_TRUE(frame->fillColourToggle->GetValue());
             EXPECT_FALSE(frame->textColourToggle->GetValue());
         }},
        {ID_TEXT_COLOUR,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
             EXPECT_FALSE(frame->fillColourToggle->GetValue());
             EXPECT_TRUE(frame->textColourToggle->GetValue());
         }},
        {ID_CLUSTER_RECTANGLE, [&](int id) { outline(id, 3); }},
        {ID_CLUSTER_ROUNDED, [&](int id) { outline(id, 2); }},
        {ID_CLUSTER_ELLIPSE, [&](int id) { outline(id, 4); }},
        {ID_FULL_SCREEN,
         [&](int id) {
             // Running it twice must return to the starting state.
             const bool before = frame->IsFullScreen();
             RunCommand(id);
             EXPECT_NE(frame->IsFullScreen(), before);
             RunCommand(id);
             EXPECT_EQ(frame->IsFullScreen(), before);
         }},
        {ID_SHOW_ICONS,
         [&](int id) {
             const bool before = canvas->ShowsIcons();
             RunCommand(id);
             EXPECT_NE(canvas->ShowsIcons(), before);
             EXPECT_EQ(frame->iconsBar->IsButtonPressed(id), canvas->ShowsIcons());
         }},
        {ID_SHOW_NUMBERS,
         [&](int id) {
             const bool before = canvas->ShowsNumbers();
             RunCommand(id);
             EXPECT_NE(canvas->ShowsNumbers(), before);
             EXPECT_EQ(frame->iconsBar->IsButtonPressed(id), canvas->ShowsNumbers());
         }},
        {ID_STAIRS_ARROW,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_CURVED_ARROW,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_STRAIGHT_ARROW,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_LINE,
         [&](int id) {
             RunCommand(id);
             modeIs(id);
         }},
        {ID_SNAP,
         [&](int id) {
             // The first run must turn the magnet on and the second off, so the magnet is expected
             // to start off.
             for (bool on : {true, false}) {
                 RunCommand(id);
                 EXPECT_EQ(canvas->Magnet(), on);
                 EXPECT_EQ(frame->magnetBar->IsButtonPressed(id), on);
             }
         }},
        {ID_PAGE_SETUP,
         [&](int id) { wxTEST_DIALOG(RunCommand(id), wxExpectAny(wxID_CANCEL)); }},
        {ID_LINE_1PX, [&](int id) { width(id, 1); }},
        {ID_LINE_2PX, [&](int id) { width(id, 2); }},
        {ID_LINE_5PX, [&](int id) { width(id, 5); }},
        {ID_LINE_10PX, [&](int id) { width(id, 10); }},
    };
    // The shape and action tools all share the same pressed-button check.
    for (int id : {ID_CIRCLE, ID_RECTANGLE, ID_HEXAGON, ID_FLAT_HEXAGON, ID_ROUNDED_RECTANGLE,
                   ID_TITLE, ID_SELECTION, ID_DELETE, ID_LINK, ID_BREAK_LINK})
        checks[id] = tool;
    for (int id : {ID_ALIGN_LEFT, ID_ALIGN_CENTRE, ID_ALIGN_RIGHT, ID_ALIGN_TOP, ID_ALIGN_MIDDLE,
                   ID_ALIGN_BOTTOM})
        checks[id] = align;
    // The last opened URL is turned back into a file path; its name must match the table and the
    // file must exist on disk.
    for (const auto& page : helpPages)
        checks[page.first] = [&](int id) {
            RunCommand(id);
            ASSERT_FALSE(openedUrls.empty());
            wxFileName file = wxFileName::URLToFileName(openedUrls.back());
            EXPECT_EQ(file.GetFullName(), helpPages.at(id));
            EXPECT_TRUE(file.FileExists()) << file.GetFullPath();
        };
    // Such commands must leave both the tool and the page count as they were.
    for (int id : waiting)
        checks[id] = [&](int id) {
            canvas->SetMode(ID_HEXAGON);
            const size_t pages = PageCount();
            RunCommand(id);
            EXPECT_EQ(Canvas()->Mode(), ID_HEXAGON);
            EXPECT_EQ(PageCount(), pages);
        };

    // Dialogs of their own, cancelled.
    for (int id : {static_cast<int>(wxID_PREFERENCES), static_cast<int>(ID_PARAMETERS)})
        checks[id] = [&](int id) {
            wxTEST_DIALOG(RunCommand(id), wxExpectAny(wxID_CANCEL));
        };
    for (int id : {ID_SAVE_PICTURE, ID_EXPORT_MODEL})
        checks[id] = [&](int id) {
            // A shape is added first, so the command goes on to its file dialog.
            AddShape(canvas, 700, 500);
            wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
        };
    checks[ID_PROPERTIES] = [&](int id) {
        Shape* s = AddShape(canvas, 500, 500);
        canvas->Deselect(nullptr);
        canvas->Select(s);
        wxTEST_DIALOG(RunCommand(id), wxExpectAny(wxID_CANCEL));
    };
    // The message is answered with OK, and no page is added.
    checks[ID_DISTILL] = [&](int id) {
        // Clusters without a title give nothing to distill.
        const size_t pages = PageCount();
        wxTEST_DIALOG(RunCommand(id), wxExpectModal<wxMessageDialog>(wxID_OK));
        EXPECT_EQ(PageCount(), pages);
    };

    // Ideas by hand and through text: their dialogs, cancelled, add nothing.
    checks[ID_BRAINSTORMING] = [&](int id) {
        // Canvas() is read after the dialog rather than `canvas`, and page 0 is then brought back
        // for the checks that follow.
        canvas->SetMode(ID_HEXAGON);
        wxTEST_DIALOG(RunCommand(id), wxExpectAny(wxID_CANCEL));
        EXPECT_EQ(Canvas()->Mode(), ID_SELECTION);
        EXPECT_TRUE(Canvas()->Shapes().empty());
        frame->notebook->SetSelection(0);
    };
    // Ask your AI: its dialog, cancelled, sends nothing.
    checks[ID_ASK_AI] = [&](int id) {
        wxTEST_DIALOG(RunCommand(id), wxExpectAny(wxID_CANCEL));
        EXPECT_TRUE(frame->aiRequests.empty());
    };
    checks[ID_NEW_WITH_SHAPES] = [&](int id) {
        const size_t pages = PageCount();
        wxTEST_DIALOG(RunCommand(id), wxExpectAny(wxID_CANCEL));
        EXPECT_EQ(PageCount(), pages);
    };
    checks[ID_IMPORT_TEXT] = [&](int id) {
        const size_t pages = PageCount();
        wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
        EXPECT_EQ(PageCount(), pages);
    };
    checks[ID_SAVE_TEXT] = [&](int id) {
        AddShape(canvas, 700, 500);
        wxTEST_DIALOG(RunCommand(id), ExpectFile(""));
    };
    // These commands reuse the checks of the text import and export above.
    checks[ID_IMPORT_MAP] = checks[ID_IMPORT_TEXT];
    checks[ID_EXPORT_MAP] = checks[ID_SAVE_TEXT];
    checks[ID_SAVE_TEMPLATE] = checks[ID_SAVE_TEXT];

    // Editing commands act on the model.
    checks[wxID_CUT] = [&](int id) {
        // Cut removes the single selected rectangle and leaves exactly one item in the clipboard.
        Shape* s = canvas->AddRectangle(300, 300, 0);
        canvas->Deselect(nullptr);
        canvas->Select(s);
        const size_t before = canvas->Shapes().size();
        RunCommand(id);
        EXPECT_EQ(canvas->Shapes().size(), before - 1);
        ASSERT_EQ(PlexaraCanvas::Clipboard().size(), 1u);
    };
    checks[wxID_COPY] = [&](int id) {
        Shape* s = canvas->AddRectangle(300, 300, 0);
        canvas->Deselect(nullptr);
        canvas->Select(s);
        RunCommand(id);
        ASSERT_EQ(PlexaraCanvas::Clipboard().size(), 1u);
        EXPECT_EQ(PlexaraCanvas::Clipboard()[0]->ObjName, "RECTANGLE");
    };
    checks[wxID_PASTE] = [&](int id) {
        const size_t before = canvas->Shapes().size();
        RunCommand(id);
        // One more shape when the clipboard holds an item from an earlier check; none when it is
        // empty.
        EXPECT_EQ(canvas->Shapes().size(), before + (PlexaraCanvas::Clipboard().empty() ? 0 : 1));
    };
    checks[ID_UNDO] = [&](int id) {
        // Two states are recorded, and `before` is taken between them; the hexagon added after the
        // second is what Undo must take back.
        canvas->PushUndo();
        const size_t before = canvas->Shapes().size();
        canvas->PushUndo();
        canvas->AddHexagon(900, 300);
        RunCommand(id);
        EXPECT_EQ(canvas->Shapes().size(), before);
    };
    checks[ID_REDO] = [&](int id) {
        // Record, add a hexagon, undo it: Redo must bring the count back to before + 1.
        canvas->PushUndo();
        const size_t before = canvas->Shapes().size();
        canvas->AddHexagon(900, 600);
        canvas->Undo();
        RunCommand(id);
        EXPECT_EQ(canvas->Shapes().size(), before + 1);
    };
    // Makes a 400-by-400 cluster only when the model has none, so Collapse and Expand work on the
    // same one.
    auto clusterOf = [&]() {
        if (canvas->Clusters().empty()) {
            Cluster* k = new Cluster(wxPoint(0, 0), 3);
            k->canvas = canvas;
            k->rect = wxRect(1000, 1000, 400, 400);
            canvas->GetModel().AddCluster(k);
        }
        return canvas->Clusters().front();
    };
    // The find bar opens under the models, with the keyboard in its field.
    checks[ID_FIND] = [&](int id) {
        RunCommand(id);
        ASSERT_NE(frame->findBar, nullptr);
        EXPECT_TRUE(frame->findBar->IsShown());
        frame->HideFindBar();
    };
    checks[ID_COLLAPSE] = [&](int id) {
        Cluster* k = clusterOf();
        const wxRect expanded = k->rect;
        RunCommand(id);
        EXPECT_FALSE(k->IsExpanded);
        // Collapsing shrinks the rect by 100 on every side: (1000, 1000, 400, 400) becomes (1100,
        // 1100, 200, 200).
        EXPECT_EQ(k->rect, wxRect(expanded).Inflate(-100, -100));
    };
    checks[ID_EXPAND] = [&](int id) {
        Cluster* k = clusterOf();
        RunCommand(ID_COLLAPSE);
        RunCommand(id);
        EXPECT_TRUE(k->IsExpanded);
    };

    // Captures the log for the whole loop, so an unknown-command warning from any command is
    // caught.
    LogCapture log;
    for (int id : AllCommandIds()) {
        SCOPED_TRACE(id);
        auto check = checks.find(id);
        ASSERT_NE(check, checks.end()) << "no check for command " << id;
        check->second(id);
        // The frame must have recorded each id as the last command it dispatched.
        EXPECT_EQ(frame->lastCommand, id);
        for (const auto& line : log.lines)
            EXPECT_FALSE(line.second.StartsWith("Commande inconnue")) << line.second;
    }
    EXPECT_EQ(checks.size(), AllCommandIds().size());

    // An id that is not a command must produce the unknown-command warning with its number.
    RunCommand(6051);
    EXPECT_TRUE(log.Contains(wxLOG_Warning, "Commande inconnue : ID = 6051"));
}

TEST_F(FrameTest, MenuAndRibbonEventsReachTheDispatcher) {
    // A menu event sent to the frame is expected to reach the same dispatcher as RunCommand.
    wxCommandEvent menu(wxEVT_MENU, ID_CIRCLE);
    frame->ProcessWindowEvent(menu);
    EXPECT_EQ(Canvas()->Mode(), ID_CIRCLE);

    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, ID_HEXAGON);
    click.SetEventObject(frame->shapesBar);
    frame->shapesBar->ProcessWindowEvent(click);
    EXPECT_EQ(Canvas()->Mode(), ID_HEXAGON);

    // The icon toggle's ribbon click goes to its own handler only, once.
    wxRibbonButtonBarEvent icons(wxEVT_RIBBONBUTTONBAR_CLICKED, ID_SHOW_ICONS);
    icons.SetEventObject(frame->iconsBar);
    frame->iconsBar->ProcessWindowEvent(icons);
    // The icons start shown, so one click must leave them hidden; a second handling of the click
    // would turn them back on.
    EXPECT_FALSE(Canvas()->ShowsIcons());

    // The Connection panel's buttons choose the arrow tools.
    for (int id : {ID_STRAIGHT_ARROW, ID_STAIRS_ARROW, ID_CURVED_ARROW}) {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent pressed(wxEVT_TOGGLEBUTTON, id);
        pressed.SetEventObject(button);
        button->ProcessWindowEvent(pressed);
        EXPECT_EQ(Canvas()->Mode(), id);
    }
}

TEST_F(FrameTest, ChoosingTheCurrentToolAgainChangesNothing) {
    ASSERT_EQ(frame->CurrentMode(), ID_SELECTION);
    // The model's own mode is left alone, not even reset.
    Canvas()->SetModeQuietly(ID_HEXAGON);
    RunCommand(ID_SELECTION);
    // Choosing the frame's current tool again must not reach the canvas at all.
    EXPECT_EQ(Canvas()->Mode(), ID_HEXAGON);
    // A click on the pressed button releases it in the bar; it comes back.
    frame->actionsBar->ToggleButton(ID_SELECTION, false);
    RunCommand(ID_SELECTION);
    EXPECT_TRUE(frame->actionsBar->IsButtonPressed(ID_SELECTION));

    // Without a model the buttons follow but the current tool stays.
    frame->notebook->DeleteAllPages();
    RunCommand(ID_CIRCLE);
    // With no page, the circle button is pressed and selection released, yet the frame's current
    // mode stays at selection.
    EXPECT_TRUE(frame->shapesBar->IsButtonPressed(ID_CIRCLE));
    EXPECT_FALSE(frame->actionsBar->IsButtonPressed(ID_SELECTION));
    EXPECT_EQ(frame->CurrentMode(), ID_SELECTION);
}

TEST_F(FrameTest, ZoomCommandsStopAtTheLimitsAndDuringAnAnimation) {
    PlexaraCanvas* canvas = Canvas();
    // At zoom 10.0 zoom in, and at 0.1 zoom out, must start no animation.
    canvas->SetZoom(10.0);
    RunCommand(ID_ZOOM_IN);
    EXPECT_FALSE(canvas->IsZoomAnimationRunning());
    canvas->SetZoom(0.1);
    RunCommand(ID_ZOOM_OUT);
    EXPECT_FALSE(canvas->IsZoomAnimationRunning());

    canvas->SetZoom(1.0);
    RunCommand(ID_ZOOM_IN);
    ASSERT_TRUE(canvas->IsZoomAnimationRunning());
    // While the zoom-in animation runs, zoom out is ignored and the target stays 1.2.
    RunCommand(ID_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(canvas->zoomTarget, 1.2);
    canvas->zoomTimer->Stop();
}

// ---------------------------------------------------------------------------------------------
// Enabled states

namespace {

// Three things an update handler can do with an event: call Enable (answered), the value it passed
// (enabled), and Skip (skipped).
struct Answer {
    bool answered, enabled, skipped;
};

Answer Update(PlexaraFrame* frame, int id) {
    wxUpdateUIEvent event(id);
    // The frame's handler is called directly, and its effect is read back from the event.
    frame->UpdateCommandStates(event);
    return {event.GetSetEnabled(), event.GetEnabled(), event.GetSkipped()};
}

}  // namespace

TEST_F(FrameTest, UpdateRulesFollowTheSelectedModel) {
    PlexaraCanvas* canvas = Canvas();
    canvas->SetModified(false);

    // An empty, unchanged model.
    Answer a = Update(frame, ID_SAVE);
    // For an unchanged model the Save update is skipped without an answer, and the ribbon button
    // is disabled.
    EXPECT_TRUE(a.skipped);
    EXPECT_FALSE(a.answered);
    EXPECT_FALSE(frame->saveBar->IsButtonEnabled(ID_SAVE));
    // Save as is open whenever there is a model, as in the File menu.
    EXPECT_TRUE(frame->saveBar->IsButtonEnabled(ID_SAVE_AS));
    EXPECT_FALSE(frame->saveBar->IsButtonEnabled(ID_SAVE_PICTURE));
    EXPECT_FALSE(frame->saveBar->IsButtonEnabled(ID_SAVE_TEXT));
    EXPECT_TRUE(frame->magnetBar->IsButtonEnabled(ID_SNAP));
    EXPECT_TRUE(frame->brainstormBar->IsButtonEnabled(ID_ASK_AI));

    // `answered` says whether that command's update calls Enable; `bar` is null where no ribbon
    // button is checked.
    struct Rule {
        int id;
        ButtonBar* bar;
        bool answered;
    };
    const Rule empty[] = {
        {ID_DELETE, frame->actionsBar, true},
        {ID_LINK, frame->actionsBar, true},
        {ID_DELETE_NOTE, frame->actionsBar, true},
        {ID_CLUSTER, frame->clusterBar, false},
        {ID_UNCLUSTER, nullptr, true},
        {ID_COLLAPSE, frame->developBar, true},
        {ID_DISTILL, frame->developBar, true},
        {ID_PROPERTIES, frame->actionsBar, true},
        {wxID_COPY, frame->actionsBar, false},
    };
    for (const Rule& r : empty) {
        SCOPED_TRACE(r.id);
        a = Update(frame, r.id);
        EXPECT_EQ(a.answered, r.answered);
        // On the empty model, any answer given must be "disabled".
        EXPECT_FALSE(a.answered && a.enabled);
        if (r.bar) {
            EXPECT_FALSE(r.bar->IsButtonEnabled(r.id));
        }
    }

    // Shapes, a cluster, a selection and changes.
    Shape* s = AddShape(canvas, 100, 100);
    // A shape, a cluster, a selection and unsaved changes, so every rule above now has something
    // to act on.
    canvas->GetModel().AddCluster(new Cluster(wxPoint(400, 400), 2));
    canvas->Select(s);
    canvas->SetModified(true);
    for (const Rule& r : empty) {
        SCOPED_TRACE(r.id);
        a = Update(frame, r.id);
        EXPECT_EQ(a.answered, r.answered);
        EXPECT_TRUE(!a.answered || a.enabled);
        if (r.bar) {
            EXPECT_TRUE(r.bar->IsButtonEnabled(r.id));
        }
    }
    for (int id : {ID_SAVE, ID_SAVE_AS, ID_SAVE_PICTURE, ID_SAVE_TEXT})
        EXPECT_TRUE(frame->saveBar->IsButtonEnabled(id)) << id;

    // A cluster alone: pictures and text, not the shape-only commands.
    canvas->Deselect(nullptr);
    // Taken out of the model before it is deleted, so the model keeps no pointer to freed memory.
    canvas->GetModel().TakeOut(s);
    delete s;
    Update(frame, ID_CLUSTER);
    EXPECT_FALSE(frame->clusterBar->IsButtonEnabled(ID_CLUSTER));
    EXPECT_FALSE(Update(frame, ID_PROPERTIES).enabled);
    EXPECT_TRUE(Update(frame, ID_DELETE).enabled);
    EXPECT_TRUE(frame->saveBar->IsButtonEnabled(ID_SAVE_PICTURE));
    // Copy must not be both enabled in the bar and answered by the handler when only a cluster
    // remains.
    EXPECT_FALSE(frame->actionsBar->IsButtonEnabled(wxID_COPY) &&
                 Update(frame, wxID_COPY).answered);
    EXPECT_FALSE(frame->actionsBar->IsButtonEnabled(wxID_COPY));

    // Snap shows the model's magnet.
    canvas->SetMagnet(true);
    // After the update, the snap button must show the magnet state set on the model.
    Update(frame, ID_SNAP);
    EXPECT_TRUE(frame->magnetBar->IsButtonPressed(ID_SNAP));
}

TEST_F(FrameTest, WithoutAModelOnlySaveSnapAiAndDevelopAreDisabled) {
    // The Delete button's state with a model, kept to confirm below that removing all pages leaves
    // it untouched.
    Update(frame, ID_DELETE);
    const bool deleteBefore = frame->actionsBar->IsButtonEnabled(ID_DELETE);
    frame->notebook->DeleteAllPages();

    const Answer a = Update(frame, ID_SAVE_AS);
    // Save As gets no Enable call here, so the menu item keeps whatever state it had.
    EXPECT_FALSE(a.answered);  // the menu item stays usable
    EXPECT_FALSE(a.skipped);
    for (int id : {ID_COLLAPSE, ID_EXPAND, ID_DISTILL})
        EXPECT_FALSE(frame->developBar->IsButtonEnabled(id));
    for (int id : {ID_SAVE, ID_SAVE_AS, ID_SAVE_PICTURE, ID_SAVE_TEXT})
        EXPECT_FALSE(frame->saveBar->IsButtonEnabled(id));
    EXPECT_FALSE(frame->magnetBar->IsButtonEnabled(ID_SNAP));
    EXPECT_FALSE(frame->brainstormBar->IsButtonEnabled(ID_ASK_AI));
    EXPECT_EQ(Update(frame, ID_DELETE).answered, false);
    EXPECT_EQ(frame->actionsBar->IsButtonEnabled(ID_DELETE), deleteBefore);

    // A new model brings them back.
    RunCommand(ID_NEW);
    Update(frame, ID_SAVE);
    EXPECT_TRUE(frame->magnetBar->IsButtonEnabled(ID_SNAP));
}

TEST_F(FrameTest, ACommandIsUsableExactlyWhenItHasSomethingToWorkOn) {
    std::vector<int> ids;
    // The command table must list every id once, in the same order as AllCommandIds.
    for (const FrameCommand& row : FrameCommandTable())
        ids.push_back(row.id);
    EXPECT_EQ(ids, AllCommandIds()) << "one row per command, in identifier order";
    // Every menu item, ribbon button, dropdown choice and canvas key stands for one of them.
    std::vector<int> shown;
    for (const MenuOfCommands& menu : MenuTable())
        for (const MenuCommand& item : menu.items)
            if (item.id != 0)
                shown.push_back(item.id);
    for (const RibbonPanelOfCommands& panel : RibbonTable())
        for (const RibbonCommand& button : panel.buttons)
            shown.push_back(button.id);
    // The three dropdown buttons must each offer at least one item, and every item must be a known
    // command.
    for (int button : {ID_LINE, ID_CLUSTER, ID_SAVE_PICTURE}) {
        EXPECT_FALSE(DropdownItems(button).empty());
        for (const MenuCommand& item : DropdownItems(button))
            shown.push_back(item.id);
    }
    for (const CanvasKey& key : CanvasKeyTable())
        if (key.command != 0)
            shown.push_back(key.command);
    for (int id : shown)
        EXPECT_NE(FindFrameCommand(id), nullptr) << id;

    // What these commands change: the model, the clipboard, the pages.
    auto state = [this](PlexaraCanvas* canvas) {
        wxString clipboard;
        for (const Shape* s : PlexaraCanvas::Clipboard())
            clipboard += s->text + ";";
        return std::make_tuple(canvas->ModelKey(), clipboard, PageCount());
    };
    // A new model: empty, or holding a shape, a selected shape and a titled cluster, with the
    // first shape in the clipboard.
    auto model = [&](bool full) {
        // Each call opens a new page; in the empty case CopySelection copies an empty selection,
        // and in the full case the clipboard holds "clip".
        RunCommand(ID_NEW);
        PlexaraCanvas* canvas = Canvas();
        canvas->Deselect(nullptr);
        if (full) {
            Shape* clip = AddShape(canvas, 100, 100);
            clip->text = "clip";
            canvas->Select(clip);
        }
        canvas->CopySelection();
        if (full) {
            canvas->Deselect(nullptr);
            Cluster* k = new Cluster(wxPoint(0, 0), 3);
            k->canvas = canvas;
            k->text = "group";
            k->rect = wxRect(1000, 1000, 400, 400);
            canvas->GetModel().AddCluster(k);
            Shape* chosen = AddShape(canvas, 400, 100);
            chosen->text = "chosen";
            canvas->Select(chosen);
        }
        return canvas;
    };
    struct Case {
        int id;
        std::function<void(int id)> runEmpty;  // how it runs on the empty model
        std::function<void(int id)> runFull;   // on the full one; null: not run there
    };
    // `says` builds a runner that expects the given message box and answers it with OK.
    auto run = [this](int id) { RunCommand(id); };
    auto says = [this](const char* text, const char* caption) {
        return [this, text, caption](int id) {
            wxTEST_DIALOG(RunCommand(id), ExpectMessage(text, caption, wxOK));
        };
    };
    // Expand and Uncluster have no full run, so their null runFull makes the loop skip that case.
    const Case cases[] = {
        {wxID_CUT, run, run},
        {wxID_COPY, run, run},
        {wxID_PASTE, run, run},
        {ID_DELETE, run, run},
        {ID_COLLAPSE, run, run},
        {ID_EXPAND, run, nullptr},
        {ID_UNCLUSTER, run, nullptr},
        {ID_CLUSTER,
         says("You must select at least one shape to create a cluster", "Message"),
         [this](int id) { wxTEST_DIALOG(RunCommand(id), AnswerTitle("new")); }},
        {ID_DISTILL, says("Nothing to distill !", "Distill"), run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const FrameCommand* row = FindFrameCommand(c.id);
        ASSERT_NE(row, nullptr);
        // With no model, no command here is ever usable.
        EXPECT_FALSE(IsUsable(row->enabled, nullptr));
        for (bool full : {false, true}) {
            const auto& runIt = full ? c.runFull : c.runEmpty;
            if (!runIt)
                continue;
            PlexaraCanvas* canvas = model(full);
            const auto before = state(canvas);
            const bool usable = IsUsable(row->enabled, canvas);
            // Every command here is usable on the full model and not on the empty one.
            EXPECT_EQ(usable, full);
            runIt(c.id);
            // Running a command must change the state exactly when it was usable: a usable command
            // that changes nothing, or a refused one that changes something, fails.
            EXPECT_EQ(state(canvas) != before, usable) << (full ? "full" : "empty");
        }
    }
}

TEST_F(FrameTest, AlignmentButtonsNeedTwoSelectedObjects) {
    std::vector<wxWindow*> buttons;
    // The six alignment ids are taken as one contiguous range from left to bottom.
    for (int id = ID_ALIGN_LEFT; id <= ID_ALIGN_BOTTOM; ++id) {
        buttons.push_back(frame->alignmentPanel->FindWindow(id));
        ASSERT_NE(buttons.back(), nullptr) << id;
    }
    // Only the first button receives the update, yet all six are expected to follow it.
    auto update = [&] {
        wxUpdateUIEvent event(ID_ALIGN_LEFT);
        event.SetEventObject(buttons.front());
        buttons.front()->ProcessWindowEvent(event);
    };
    PlexaraCanvas* canvas = Canvas();
    canvas->Select(AddShape(canvas, 10, 10));
    update();
    for (wxWindow* b : buttons)
        EXPECT_FALSE(b->IsEnabled());
    canvas->Select(AddShape(canvas, 300, 10));
    update();
    for (wxWindow* b : buttons)
        EXPECT_TRUE(b->IsEnabled());
    // Without a model they stay as they are.
    frame->notebook->DeleteAllPages();
    update();
    for (wxWindow* b : buttons)
        EXPECT_TRUE(b->IsEnabled());
}

// ---------------------------------------------------------------------------------------------
// Alignment

TEST(Alignment, OffsetsLineTheShapeUpOnTheReference) {
    struct Case {
        int id;
        wxRect r, s;
        wxPoint offset;
    };
    // With r = (10, 20, 101, 51) and s = (200, 300, 40, 30): left 10 - 200 = -190; centre (10 +
    // 50) - (200 + 20) = -160; right 111 - 240 = -129; top -280; middle 45 - 315 = -270; bottom 71
    // - 330 = -259.
    const wxRect r(10, 20, 101, 51), s(200, 300, 40, 30);
    // Halves truncate toward zero, also left of and above the origin.
    const wxRect n(-11, -7, 4, 4), m(0, 0, 2, 2);
    const Case cases[] = {
        {ID_ALIGN_LEFT, r, s, {-190, 0}},   {ID_ALIGN_CENTRE, r, s, {-160, 0}},
        {ID_ALIGN_RIGHT, r, s, {-129, 0}},  {ID_ALIGN_TOP, r, s, {0, -280}},
        {ID_ALIGN_MIDDLE, r, s, {0, -270}}, {ID_ALIGN_BOTTOM, r, s, {0, -259}},
        {ID_ALIGN_CENTRE, n, m, {-10, 0}},  {ID_ALIGN_MIDDLE, n, m, {0, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AlignmentOffset(c.id, c.r, c.s), c.offset);
    }
}

TEST_F(FrameTest, AlignmentMovesEverySelectedObjectOntoTheFirst) {
    PlexaraCanvas* canvas = Canvas();
    Shape* first = AddShape(canvas, 100, 100);
    Shape* second = AddShape(canvas, 400, 250);
    Shape* third = AddShape(canvas, 50, 500);
    canvas->SetModified(false);

    // One selected object: nothing moves.
    canvas->Select(second);
    const wxRect alone = second->rect;
    // With a single shape selected there is nothing to align to, so the shape keeps its rect.
    RunCommand(ID_ALIGN_LEFT);
    EXPECT_EQ(second->rect, alone);

    canvas->Deselect(nullptr);
    for (Shape* s : {first, second, third})
        canvas->Select(s);
    const wxRect reference = first->rect;
    // Left and then bottom: both later shapes take the first shape's x and bottom edge, while the
    // first stays where it was.
    RunCommand(ID_ALIGN_LEFT);
    RunCommand(ID_ALIGN_BOTTOM);
    EXPECT_EQ(first->rect, reference);
    for (Shape* s : {second, third}) {
        EXPECT_EQ(s->rect.x, reference.x);
        EXPECT_EQ(s->rect.GetBottom(), reference.GetBottom());
    }
    EXPECT_TRUE(canvas->IsModified()) << "an alignment is a change to save";
}

// ---------------------------------------------------------------------------------------------
// Colours, fill style, icons

TEST_F(FrameTest, PickedColoursChangeOnlyTheSelectedModel) {
    const wxColour frameFill = frame->Preferences().newObjects.fill;
    const wxColour frameText = frame->Preferences().newObjects.text;
    // Picked colours go only to the selected canvas's settings for new objects; the frame's
    // preferences keep their values.
    frame->PickShapeColour(*wxRED);
    frame->PickTextColour(*wxBLUE);
    EXPECT_EQ(Canvas()->NewObjects().fill, *wxRED);
    EXPECT_EQ(Canvas()->NewObjects().text, *wxBLUE);
    EXPECT_EQ(frame->Preferences().newObjects.fill, frameFill);
    EXPECT_EQ(frame->Preferences().newObjects.text, frameText);

    RunCommand(ID_NEW);
    // A new model starts from the frame's preferences, not from colours picked on another page.
    EXPECT_EQ(Canvas()->NewObjects().fill, frameFill);
    EXPECT_EQ(Canvas()->NewObjects().text, frameText);

    // The picker's own event gets there too.
    wxColourPickerEvent picked(frame->shapeColourPicker, frame->shapeColourPicker->GetId(),
                               *wxGREEN);
    frame->shapeColourPicker->ProcessWindowEvent(picked);
    EXPECT_EQ(Canvas()->NewObjects().fill, *wxGREEN);
}

TEST_F(FrameTest, FillStyleFollowsTheSelectedPage) {
    RunCommand(ID_NEW);
    frame->notebook->SetSelection(0);
    // Solid fill is set on page 0 only; page 1, made by New just before, keeps gradient.
    frame->SetFillStyle(true);
    EXPECT_TRUE(Page(0)->SolidFill());
    EXPECT_FALSE(Page(1)->SolidFill());

    frame->notebook->SetSelection(1);
    // The radio buttons show the fill style of whichever page is selected.
    EXPECT_TRUE(frame->gradientRadio->GetValue());
    EXPECT_FALSE(frame->solidRadio->GetValue());
    frame->notebook->SetSelection(0);
    EXPECT_TRUE(frame->solidRadio->GetValue());
    EXPECT_TRUE(frame->solidColor);

    // The radio button's own event.
    wxCommandEvent radio(wxEVT_RADIOBUTTON, frame->gradientRadio->GetId());
    radio.SetEventObject(frame->gradientRadio);
    frame->gradientRadio->ProcessWindowEvent(radio);
    EXPECT_FALSE(Page(0)->SolidFill());
}

TEST_F(FrameTest, IconToggleReachesFreeShapesAndClusterMembers) {
    PlexaraCanvas* canvas = Canvas();
    EXPECT_TRUE(frame->iconsBar->IsButtonPressed(ID_SHOW_ICONS));
    EXPECT_FALSE(frame->iconsBar->IsButtonPressed(ID_SHOW_NUMBERS));
    AddShape(canvas, 10, 10);
    // A cluster member is built by hand, with both its flag and its back-pointer set, to check
    // that members and free shapes follow the same icon setting.
    Cluster* cluster = new Cluster(wxPoint(300, 300), 2);
    Shape* member = new Shape(wxPoint(320, 320), 0, canvas);
    member->IsClustered = true;
    member->cluster = cluster;
    cluster->members.push_back(member);
    canvas->GetModel().AddCluster(cluster);

    frame->ToggleIcons();
    EXPECT_FALSE(canvas->ShowsIcons());
    // Every shape, free or a member, is drawn with the one context of the window.
    EXPECT_FALSE(canvas->ViewContext().icons);
    EXPECT_FALSE(frame->iconsBar->IsButtonPressed(ID_SHOW_ICONS));
    frame->ToggleIcons();
    EXPECT_TRUE(canvas->ViewContext().icons);
    EXPECT_TRUE(frame->iconsBar->IsButtonPressed(ID_SHOW_ICONS));
}

// Whether icons show is the window's to say: a shape pasted or brought back by Undo after the
// icons were switched off or on shows them, and answers a click on them, as every other shape.
TEST_F(FrameTest, ShapesBroughtBackOrPastedShowIconsAsTheWindowSays) {
    PlexaraCanvas* canvas = Canvas();
    Shape* linked = AddShape(canvas, 10, 10);
    // The link is set inside Edit, the same path the text changes below use, and Undo takes those
    // changes back.
    canvas->Edit([&] { linked->URL = "https://example.org/"; });
    // A point halfway across the shape and 15 below its top, which the assertion confirms is on
    // the link icon.
    const wxPoint onIcon(linked->rect.x + linked->rect.width / 2, linked->rect.y + 15);
    ASSERT_TRUE(canvas->IsOnLinkIcon(linked, onIcon));

    // Icons on when the shape was recorded, off when Undo brings it back.
    canvas->Edit([&] { linked->text = "changed"; });
    // Icons are switched off after the state with them on was recorded; the shape Undo brings back
    // must still follow the window and show no icon.
    frame->ToggleIcons();
    canvas->Undo();
    auto findLinked = [&] {
        for (Shape* s : canvas->Shapes())
            if (s && s->HasLink())
                return s;
        return static_cast<Shape*>(nullptr);
    };
    Shape* back = findLinked();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(canvas->IsOnLinkIcon(back, onIcon));
    // Copied with the icons off; recorded with them off and brought back with them on.
    canvas->ClearSelection();
    canvas->SelectLast(back);
    canvas->ClipboardCommand(wxID_COPY);
    canvas->Edit([&] { back->text = "again"; });
    // Recorded and copied with icons off, then switched on before Undo: the restored shape must
    // answer the click on its icon.
    frame->ToggleIcons();
    canvas->Undo();
    back = findLinked();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(canvas->IsOnLinkIcon(back, onIcon));
    canvas->ClipboardCommand(wxID_PASTE);
    int answering = 0;
    for (Shape* s : canvas->Shapes())
        if (s && s->HasLink() &&
            canvas->IsOnLinkIcon(s, wxPoint(s->rect.x + s->rect.width / 2, s->rect.y + 15)))
            ++answering;
    // Both the restored shape and the pasted copy must answer a click on their icon.
    EXPECT_EQ(answering, 2);
}

// ---------------------------------------------------------------------------------------------
// About and help

TEST(About, NamesTheVersionAndTheToolkit) {
    const wxString text = AboutText("1.1.0");
    // The text must begin with the version given and the toolkit's major version 3.
    EXPECT_TRUE(text.StartsWith("PlexaraPro version: 1.1.0\nwxWidgets 3.")) << text;
}

TEST_F(FrameTest, TheRibbonHelpButtonOpensTheTutorial) {
    // The ribbon's own help event must open the main help page, and exactly one URL.
    wxRibbonBarEvent help(wxEVT_RIBBONBAR_HELP_CLICK, frame->ribbon->GetId());
    help.SetEventObject(frame->ribbon);
    frame->ribbon->ProcessWindowEvent(help);
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_TRUE(openedUrls[0].EndsWith("/usingPlexara.html")) << openedUrls[0];
}

TEST(HelpPages, AreRealPagesThatLinkToEachOther) {
    const char* pages[] = {"usingPlexara.html", "keyboardshortcutsWIN.html", "allfunctionsWIN.html",
                           "howtowin.html"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        wxFileName file(Resources::HelpFolder(), page);
        wxFFile in(file.GetFullPath());
        wxString html;
        // Each page is read as UTF-8, and the test stops if it is missing or cannot be read.
        ASSERT_TRUE(in.IsOpened() && in.ReadAll(&html, wxConvUTF8));
        EXPECT_TRUE(html.Contains("<title>"));
        // The shared stylesheet is linked and ships beside the pages.
        EXPECT_TRUE(html.Contains("<link rel=\"stylesheet\" href=\"plexara.css\">"));
        EXPECT_TRUE(wxFileName(Resources::HelpFolder(), "plexara.css").FileExists());
        // Every page must link to each of the other three by its file name.
        for (const char* other : pages)
            if (wxString(other) != page) {
                EXPECT_TRUE(html.Contains(wxString("href=\"") + other + "\"")) << other;
            }
    }
}
