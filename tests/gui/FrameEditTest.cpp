// Commands reaching a model from the main window: typing ends first and is kept, edits made by
// ribbon controls are changes, saving under a typed name, and what the window shows of the
// selected model (title, tools, toggles).

#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "commands/CommandIds.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/textdlg.h>
#include <wx/tglbtn.h>

#include <functional>

namespace {

auto Question(int answer) {
    return ExpectMessage("Do you want to save your modifications ?", "Model has changed", answer);
}

// A mouse event at a logical position of `canvas`; the model must be sound afterwards.
void Mouse(PlexaraCanvas* canvas, wxEventType type, wxPoint p, bool leftDown) {
    canvas->LogicalToDevice(p);
    wxMouseEvent e(type);
    e.SetPosition(p);
    e.SetLeftDown(leftDown);
    e.SetEventObject(canvas);
    e.SetId(canvas->GetId());
    canvas->ProcessWindowEvent(e);
    EXPECT_EQ(canvas->ModelFault().utf8_string(), "");
}

void DoubleClick(PlexaraCanvas* canvas, const wxPoint& p) {
    Mouse(canvas, wxEVT_LEFT_DOWN, p, true);
    Mouse(canvas, wxEVT_LEFT_UP, p, false);
    Mouse(canvas, wxEVT_LEFT_DCLICK, p, true);
    Mouse(canvas, wxEVT_LEFT_UP, p, false);
}

// A button of the ribbon pressed as a person presses it: its own event, from itself.
void PressButton(wxWindow* root, int id) {
    wxWindow* button = root->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

wxString Contents(const wxString& path) {
    wxFFile in(path, "r");
    wxString text;
    if (in.IsOpened())
        in.ReadAll(&text);
    return text;
}

}  // namespace

class FrameEditTest : public FrameTest {
protected:
    // A shown window, as the mouse needs one.
    void SetUp() override {
        FrameTest::SetUp();
        frame->Show();
    }
    void TearDown() override {
        if (PlexaraCanvas* canvas = frame ? frame->SelectedCanvas() : nullptr)
            if (canvas->HasCapture())
                canvas->ReleaseMouse();
        FrameTest::TearDown();
    }
    // Two hexagons grouped into a cluster titled `title`.
    Cluster* MakeCluster(PlexaraCanvas* canvas, const wxString& title) {
        canvas->ClearSelection();
        canvas->Select(canvas->AddHexagon(300, 300));
        canvas->Select(canvas->AddHexagon(500, 300));
        wxTEST_DIALOG(canvas->CreateCluster(2), AnswerTitle(title));
        return canvas->Clusters().empty() ? nullptr : canvas->Clusters().back();
    }
    bool CloseTab(size_t index) {
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->notebook->GetId());
        event.SetSelection(static_cast<int>(index));
        event.SetEventObject(frame->notebook);
        frame->notebook->ProcessWindowEvent(event);
        return event.IsAllowed();
    }
};

TEST_F(FrameEditTest, UnclusteringWhileTheTitleIsTypedKeepsNothingThatWent) {
    PlexaraCanvas* canvas = Canvas();
    Cluster* cluster = MakeCluster(canvas, "Ideas");
    ASSERT_NE(cluster, nullptr);
    // The title is edited in place, and the cluster is the selection while it is.
    canvas->ClearSelection();
    canvas->Select(cluster);
    canvas->EditShapeText(cluster);
    ASSERT_TRUE(canvas->editingText);
    canvas->textCtrl->ChangeValue("Renamed");

    PressButton(frame, ID_UNCLUSTER);
    EXPECT_FALSE(canvas->editingText);
    EXPECT_TRUE(canvas->Clusters().empty());
    EXPECT_EQ(canvas->Shapes().size(), 2u);
    EXPECT_EQ(canvas->ModelFault().utf8_string(), "");
    // A press on the canvas afterwards touches nothing that is gone.
    Mouse(canvas, wxEVT_LEFT_DOWN, wxPoint(900, 700), true);
    Mouse(canvas, wxEVT_LEFT_UP, wxPoint(900, 700), false);
    // The typed title was kept before the cluster went: one step back shows it.
    canvas->Undo();
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(canvas->Clusters()[0]->text, "Renamed");
}

TEST_F(FrameEditTest, ClosingATabWhileTypingAsksAboutTheTypedText) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    Shape* s = canvas->AddHexagon(300, 300);
    canvas->SetFileName(folder.File("typed.pxm"));
    canvas->SetModified(false);
    DoubleClick(canvas, wxPoint(300, 300));
    ASSERT_TRUE(canvas->editingText);
    canvas->textCtrl->ChangeValue("Kept idea");

    // Cancel: the tab stays, with the text typed and the change not forgotten.
    bool allowed = true;
    wxTEST_DIALOG(allowed = CloseTab(0), Question(wxCANCEL));
    EXPECT_FALSE(allowed);
    EXPECT_FALSE(canvas->editingText);
    EXPECT_EQ(s->text, "Kept idea");
    EXPECT_TRUE(canvas->IsModified());

    // Typing again, then Yes: the file holds what was typed.
    DoubleClick(canvas, wxPoint(300, 300));
    ASSERT_TRUE(canvas->editingText);
    canvas->textCtrl->ChangeValue("Saved idea");
    wxTEST_DIALOG(allowed = CloseTab(0), Question(wxYES));
    EXPECT_TRUE(allowed);
    EXPECT_TRUE(Contents(canvas->FileName()).Contains("Saved idea"));
    EXPECT_FALSE(canvas->IsModified());
}

TEST_F(FrameEditTest, RibbonEditsAreChangesThatUndoTakesBack) {
    struct Case {
        const char* name;
        std::function<void(PlexaraCanvas*)> prepare, act;
        std::function<std::string(PlexaraCanvas*)> state;
    } cases[] = {
        {"alignment",
         [](PlexaraCanvas* c) {
             c->Select(c->AddRectangle(200, 200, 0));
             c->Select(c->AddRectangle(500, 420, 0));
         },
         [this](PlexaraCanvas*) { RunCommand(ID_ALIGN_TOP); },
         [](PlexaraCanvas* c) { return c->ModelKey(); }},
        {"reorganise",
         [this](PlexaraCanvas* c) {
             Cluster* k = MakeCluster(c, "Ideas");
             ASSERT_NE(k, nullptr);
             // A member out of place, so that reorganising has something to do.
             c->Edit([&] { k->members[1]->Move(wxPoint(0, 60)); });
             c->ClearSelection();
             c->Select(k);
         },
         [this](PlexaraCanvas*) { PressButton(frame, ID_REORGANISE); },
         [](PlexaraCanvas* c) { return c->ModelKey(); }},
        {"fill style", [](PlexaraCanvas* c) { c->AddRectangle(200, 200, 0); },
         [this](PlexaraCanvas*) {
             wxCommandEvent radio(wxEVT_RADIOBUTTON, frame->solidRadio->GetId());
             radio.SetEventObject(frame->solidRadio);
             frame->solidRadio->ProcessWindowEvent(radio);
         },
         [](PlexaraCanvas* c) { return std::string(c->SolidFill() ? "solid" : "gradient"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RunCommand(ID_NEW);
        PlexaraCanvas* canvas = Canvas();
        k.prepare(canvas);
        canvas->SetModified(false);
        const std::string before = k.state(canvas);
        k.act(canvas);
        EXPECT_EQ(canvas->ModelFault().utf8_string(), "");
        EXPECT_TRUE(canvas->IsModified());
        EXPECT_NE(k.state(canvas), before);
        canvas->Undo();
        EXPECT_EQ(k.state(canvas), before);
    }
}

TEST_F(FrameEditTest, SaveAsAddsTheExtensionAndAsksBeforeReplacing) {
    ScratchFolder folder;
    Canvas()->AddHexagon(200, 200);
    Canvas()->SetModified(true);
    bool saved = false;
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(folder.File("plan")));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(wxFileExists(folder.File("plan.pxm")));
    EXPECT_FALSE(wxFileExists(folder.File("plan")));
    EXPECT_EQ(Canvas()->FileName(), folder.File("plan.pxm"));

    // The final name is taken: No asks again, and a cancel then writes nothing.
    Canvas()->AddHexagon(600, 200);
    const wxString old = Contents(folder.File("plan.pxm"));
    const wxString replace =
        "A file named \"plan.pxm\" already exists.\nDo you want to replace it?";
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(folder.File("plan")),
                  ExpectMessage(replace, "Save the current model", wxNO), ExpectFile(""));
    EXPECT_FALSE(saved);
    EXPECT_EQ(Contents(folder.File("plan.pxm")), old);
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(folder.File("plan")),
                  ExpectMessage(replace, "Save the current model", wxYES));
    EXPECT_TRUE(saved);
    EXPECT_NE(Contents(folder.File("plan.pxm")), old);
    // A name with its own extension is kept as typed.
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(folder.File("notes.xml")));
    EXPECT_TRUE(wxFileExists(folder.File("notes.xml")));
}

TEST_F(FrameEditTest, TheWindowShowsTheSelectedModel) {
    RunCommand(ID_NEW);
    ASSERT_EQ(PageCount(), 2u);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(frame->GetTitle(), Caption(1) + " - " + wxTheApp->GetAppName());
    Page(1)->Edit([&] { Page(1)->AddHexagon(100, 100); });
    wxTheApp->ProcessIdle();
    // The tab and the title both mark the unsaved change.
    EXPECT_EQ(Caption(1), "*Plexara Model  2");
    EXPECT_EQ(frame->GetTitle(), Caption(1) + " - " + wxTheApp->GetAppName());

    // The view toggles follow the page shown.
    RunCommand(ID_SHOW_NUMBERS);
    EXPECT_TRUE(Page(1)->ShowsNumbers());
    frame->notebook->SetSelection(0);
    EXPECT_FALSE(frame->iconsBar->IsButtonPressed(ID_SHOW_NUMBERS));
    frame->notebook->SetSelection(1);
    EXPECT_TRUE(frame->iconsBar->IsButtonPressed(ID_SHOW_NUMBERS));

    // The tool in use is pressed, whichever panel holds it.
    for (int tool : {ID_LINE, ID_STRAIGHT_ARROW, ID_STAIRS_ARROW, ID_CURVED_ARROW}) {
        SCOPED_TRACE(tool);
        RunCommand(tool);
        bool pressed =
            frame->shapesBar->IsButtonPressed(tool) || frame->actionsBar->IsButtonPressed(tool);
        for (wxBitmapToggleButton* button : frame->arrowTools) {
            EXPECT_EQ(button->GetValue(), button->GetId() == tool);
            pressed = pressed || button->GetValue();
        }
        EXPECT_TRUE(pressed);
    }
    // Escape puts the tool down, wherever the keyboard focus is.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(frame->ribbon);
    frame->ProcessWindowEvent(escape);
    EXPECT_EQ(Canvas()->Mode(), ID_SELECTION);
    for (wxBitmapToggleButton* button : frame->arrowTools)
        EXPECT_FALSE(button->GetValue());
    EXPECT_FALSE(frame->shapesBar->IsButtonPressed(ID_LINE) ||
                 frame->actionsBar->IsButtonPressed(ID_LINE));
}

TEST_F(FrameEditTest, AModelOpenedAtStartLeavesNoEmptyModelBeside) {
    ScratchFolder folder;
    Canvas()->AddHexagon(200, 200);
    ASSERT_TRUE(Canvas()->SaveModel(folder.File("start.pxm")));
    frame->notebook->DeleteAllPages();
    RunCommand(ID_NEW);  // the model every start opens
    PlexaraCanvas* opened = frame->OpenFile(folder.File("start.pxm"));
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(PageCount(), 2u);
    frame->CloseUntouchedNewModels(opened);
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_EQ(Canvas(), opened);
}
