// One tab per model file: the same file reached by any path shows its tab; a file changed on
// disk behind the program's back is never overwritten or shown stale without a question; tabs
// carry the model's current name and unsaved marker, and no two read alike.

#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "commands/CommandIds.h"
#include "model/Shape.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <unistd.h>

namespace {

struct Folder : ScratchFolder {
    // A model file holding one rectangle with `text`, written as another copy of the program
    // would write it.
    wxString Model(const wxString& name, const wxString& text) const {
        wxFrame window(nullptr, wxID_ANY, "writer");
        PlexaraCanvas* canvas = new PlexaraCanvas(&window);
        canvas->ApplyDefaults();
        canvas->AddRectangle(100, 100, 0)->text = text;
        const wxString file = File(name);
        EXPECT_TRUE(canvas->SaveModel(file));
        return file;
    }
};

wxString Text(const wxString& path) {
    wxString text;
    wxFFile(path, "r").ReadAll(&text);
    return text;
}

std::vector<wxString> Texts(const PlexaraCanvas* canvas) {
    std::vector<wxString> texts;
    for (const Shape* s : canvas->Shapes())
        texts.push_back(s->text);
    return texts;
}

auto Changed(const wxString& name, int answer) {
    return ExpectMessage(name +
                             " has changed on disk since it was opened or saved here.\n"
                             "Overwrite it with this model?",
                         "File changed on disk", answer);
}

auto Reload(const wxString& name, int answer) {
    return ExpectMessage(name + " has changed on disk.\nReload it?", "File changed on disk",
                         answer);
}

}  // namespace

TEST_F(FrameTest, AModelOpenAlreadyIsShownWhateverPathLeadsToIt) {
    Folder folder;
    const wxString plan = folder.Model("plan.pxm", "mine");
    wxFileName::Mkdir(folder.File("sub"));
    ASSERT_EQ(symlink(plan.fn_str(), folder.File("link.pxm").fn_str()), 0);
    ASSERT_EQ(link(plan.fn_str(), folder.File("hard.pxm").fn_str()), 0);

    PlexaraCanvas* opened = frame->OpenFile(plan);
    ASSERT_EQ(PageCount(), 2u);
    // Unsaved edits in the open tab are what the person keeps working on.
    opened->Shapes().front()->text = "edited";
    opened->SetModified(true);

    const wxString ways[] = {plan, folder.File("link.pxm"), folder.File("sub/../plan.pxm"),
                             folder.File("./plan.pxm"), folder.File("hard.pxm")};
    for (const wxString& way : ways) {
        frame->notebook->SetSelection(0);
        EXPECT_EQ(frame->OpenFile(way), opened) << way;
        EXPECT_EQ(PageCount(), 2u) << way;
        EXPECT_EQ(Canvas(), opened) << way;
        EXPECT_EQ(Texts(opened), std::vector<wxString>{"edited"}) << way;
    }
    // A link in a model and the recent files take the same way.
    frame->notebook->SetSelection(0);
    EXPECT_TRUE(frame->OpenLinkedModel(folder.File("link.pxm")));
    EXPECT_EQ(Canvas(), opened);
    frame->notebook->SetSelection(0);
    frame->AddToRecentFiles(folder.File("sub/../plan.pxm"));
    frame->OpenRecentFile(0);
    EXPECT_EQ(Canvas(), opened);
    // File › Open as well.
    frame->notebook->SetSelection(0);
    wxTEST_DIALOG(RunCommand(ID_OPEN), ExpectFile(folder.File("link.pxm")));
    EXPECT_EQ(PageCount(), 2u);
    EXPECT_EQ(Canvas(), opened);
}

TEST_F(FrameTest, SaveAsOntoAFileOpenInAnotherTabIsRefused) {
    Folder folder;
    const wxString plan = folder.Model("plan.pxm", "theirs");
    frame->OpenFile(plan);
    frame->notebook->SetSelection(0);
    Canvas()->AddRectangle(10, 10, 0)->text = "mine";
    bool saved = true;
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(plan),
                  ExpectMessage("plan.pxm is open in another tab. Save this model under another "
                                "name, or close that tab first.",
                                "Save", wxOK));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Canvas()->FileName().empty());
    EXPECT_TRUE(Text(plan).Contains("theirs"));
}

TEST_F(FrameTest, SavingOverAFileChangedOnDiskAsksFirst) {
    Folder folder;
    const wxString plan = folder.Model("plan.pxm", "first");
    PlexaraCanvas* canvas = frame->OpenFile(plan);
    canvas->Shapes().front()->text = "mine";
    canvas->SetModified(true);

    // Unchanged on disk: saved without a word (an unexpected dialog fails the test).
    ASSERT_TRUE(frame->OnSave());
    EXPECT_TRUE(Text(plan).Contains("mine"));

    // Another program writes the file: cancelling leaves its version and our edits alone.
    canvas->Shapes().front()->text = "mine again";
    canvas->SetModified(true);
    folder.Model("plan.pxm", "theirs");
    bool saved = true;
    wxTEST_DIALOG(saved = frame->OnSave(), Changed("plan.pxm", wxCANCEL));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_TRUE(Text(plan).Contains("theirs"));

    // "Save as..." keeps their file and puts ours elsewhere.
    const wxString other = folder.File("mine.pxm");
    wxTEST_DIALOG(saved = frame->OnSave(), Changed("plan.pxm", wxNO), ExpectFile(other));
    EXPECT_TRUE(saved);
    EXPECT_EQ(canvas->FileName(), other);
    EXPECT_TRUE(Text(plan).Contains("theirs"));
    EXPECT_TRUE(Text(other).Contains("mine again"));

    // "Overwrite" replaces it, knowingly; the question also stands when closing asks to save.
    folder.Model("mine.pxm", "theirs again");
    canvas->SetModified(true);
    wxTEST_DIALOG(
        saved = canvas->AskToSave(),
        ExpectMessage("Do you want to save your modifications ?", "Model has changed", wxYES),
        Changed("mine.pxm", wxYES));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Text(other).Contains("mine again"));
    // What was written is now what the model knows: the next save asks nothing.
    canvas->SetModified(true);
    EXPECT_TRUE(frame->OnSave());
}

TEST_F(FrameTest, AnUnmodifiedModelWhoseFileChangedIsOfferedForReload) {
    Folder folder;
    const wxString plan = folder.Model("plan.pxm", "first");
    PlexaraCanvas* canvas = frame->OpenFile(plan);
    // Nothing changed: nothing asked.
    EXPECT_FALSE(frame->OfferReload(canvas));

    folder.Model("plan.pxm", "second");
    bool reloaded = false;
    wxTEST_DIALOG(reloaded = frame->OfferReload(canvas), Reload("plan.pxm", wxYES));
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(Texts(canvas), std::vector<wxString>{"second"});
    EXPECT_FALSE(canvas->IsModified());

    // Declined once for a version of the file, not asked again for it.
    folder.Model("plan.pxm", "third");
    wxTEST_DIALOG(reloaded = frame->OfferReload(canvas), Reload("plan.pxm", wxNO));
    EXPECT_FALSE(reloaded);
    EXPECT_FALSE(frame->OfferReload(canvas));
    EXPECT_EQ(Texts(canvas), std::vector<wxString>{"second"});

    // Coming back to the tab offers it when the file changed again.
    folder.Model("plan.pxm", "fourth");
    frame->notebook->SetSelection(0);
    wxTEST_DIALOG(
        {
            frame->notebook->SetSelection(1);
            wxTheApp->ProcessPendingEvents();
        },
        Reload("plan.pxm", wxYES));
    EXPECT_EQ(Texts(canvas), std::vector<wxString>{"fourth"});

    // Unsaved edits are never swapped for the file: saving asks about it instead.
    folder.Model("plan.pxm", "fifth");
    canvas->SetModified(true);
    EXPECT_FALSE(frame->OfferReload(canvas));
}

TEST_F(FrameTest, TabsAndTitleShowTheModelsNameAndUnsavedMarker) {
    Folder folder;
    auto idle = [this] {
        wxIdleEvent event;
        frame->ProcessWindowEvent(event);
    };
    idle();
    EXPECT_EQ(Caption(0), "Plexara Model  1");
    EXPECT_EQ(frame->GetTitle(), "Plexara Model  1 - PlexaraPro");
    Canvas()->AddRectangle(100, 100, 0);
    idle();
    EXPECT_EQ(Caption(0), "*Plexara Model  1");
    EXPECT_EQ(frame->GetTitle(), "*Plexara Model  1 - PlexaraPro");

    // Save as: the tab and the title take the new name at once, the marker goes.
    const wxString path = folder.File("plan.pxm");
    wxTEST_DIALOG(frame->OnSaveAs(), ExpectFile(path));
    EXPECT_EQ(Caption(0), "plan");
    idle();
    EXPECT_EQ(frame->GetTitle(), "plan - PlexaraPro");

    Canvas()->AddRectangle(300, 100, 0);
    idle();
    EXPECT_EQ(Caption(0), "*plan");
    ASSERT_TRUE(frame->OnSave());
    EXPECT_EQ(Caption(0), "plan");
}

TEST_F(FrameTest, NoTwoTabsReadAlike) {
    for (int i = 0; i < 3; ++i) {
        PlexaraCanvas* distilled = frame->CreateCanvas();
        frame->AddModelPage(distilled, "Distill from ideas", false);
    }
    EXPECT_EQ(Caption(1), "Distill from ideas");
    EXPECT_EQ(Caption(2), "Distill from ideas 2");
    EXPECT_EQ(Caption(3), "Distill from ideas 3");

    // Two files of one name in different folders say their folder.
    Folder folder;
    wxFileName::Mkdir(folder.File("a"));
    wxFileName::Mkdir(folder.File("b"));
    frame->OpenFile(folder.Model("a/plan.pxm", "a"));
    frame->OpenFile(folder.Model("b/plan.pxm", "b"));
    frame->UpdateTabCaptions();
    EXPECT_EQ(Caption(4), "plan (a)");
    EXPECT_EQ(Caption(5), "plan (b)");
}

TEST_F(FrameTest, EscapeOrTheCommandAgainLeavesFullScreenAndTheMenuBarStays) {
    frame->Show();
    for (bool byEscape : {true, false}) {
        RunCommand(ID_FULL_SCREEN);
        ASSERT_TRUE(frame->IsFullScreen());
        ASSERT_NE(frame->GetMenuBar(), nullptr);
        EXPECT_TRUE(frame->GetMenuBar()->IsShown());
        if (byEscape) {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            frame->ProcessWindowEvent(escape);
        } else {
            RunCommand(ID_FULL_SCREEN);
        }
        EXPECT_FALSE(frame->IsFullScreen()) << (byEscape ? "Escape" : "the command");
    }
}

TEST_F(FrameTest, PlacingATitleNearTheRightEdgeDoesNotScrollTheView) {
    frame->Show();
    frame->SetSize(1000, 800);
    PlexaraCanvas* canvas = Canvas();
    canvas->SetVirtualSize(4000, 4000);
    canvas->Scroll(20, 10);
    wxTheApp->Yield(true);
    int vx = 0, vy = 0;
    canvas->GetViewStart(&vx, &vy);
    const wxSize client = canvas->GetClientSize();
    ASSERT_GT(client.x, 300);
    // A press 60 pixels from the right edge, with the title tool.
    wxPoint press(client.x - 60, client.y / 2);
    canvas->DeviceToLogical(press);
    canvas->EditNewTitle(press);
    ASSERT_NE(canvas->textCtrl, nullptr);
    // The editor takes the keyboard, as it does under the person's hands.
    wxChildFocusEvent focus(canvas->textCtrl);
    canvas->textCtrl->GetEventHandler()->ProcessEvent(focus);
    wxTheApp->Yield(true);
    int ax = 0, ay = 0;
    canvas->GetViewStart(&ax, &ay);
    EXPECT_EQ(wxPoint(ax, ay), wxPoint(vx, vy));
    canvas->EndTextEdit();
}
