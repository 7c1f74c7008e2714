// Links and notes: the two dialogs and what they change, breaking and erasing, the note pop-up
// and its life, and what a link may open.

#include "support/CanvasFixture.h"
#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "canvas/NoteFrame.h"
#include "dialogs/LinkDlg.h"
#include "dialogs/NoteDlg.h"
#include "services/ExternalOpen.h"
#include "model/Cluster.h"

#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

namespace {

// One of our dialogs, shown as a person sees it, filled by `fill`, closed with `answer`.
template <class Dlg>
class Fill : public wxExpectModalBase<Dlg, Fill<Dlg>> {
public:
    // The fill function may be null, which leaves the dialog's controls as they were loaded; the
    // answer defaults to OK.
    explicit Fill(std::function<void(Dlg*)> fill, int answer = wxID_OK)
        : fill(std::move(fill)), answer(answer) {}

protected:
    // Unlike Confirm, this never calls the dialog's OnOK handler. It loads the controls, lets fill
    // change them, and for OK only, reads them back with TransferDataFromWindow. Any other answer
    // leaves the dialog's data as it was before fill ran. The returned value is what the code
    // under test receives as the dialog's result.
    int OnInvoked(Dlg* dialog) const override {
        // Runs before fill so that fill sees the controls as the dialog would show them, such as
        // the existing note checked in NotesAreAddedEditedAndErased.
        dialog->TransferDataToWindow();
        if (fill)
            fill(dialog);
        if (answer == wxID_OK)
            dialog->TransferDataFromWindow();
        return answer;
    }

private:
    std::function<void(Dlg*)> fill;
    int answer;
};

// Checks that the dialog starts on the file choice, then switches to the web choice and types the
// address.
auto WebLink(const wxString& url) {
    return Fill<LinkDlg>([url](LinkDlg* d) {
        EXPECT_TRUE(d->fileRadio->GetValue()) << "the dialog opens on the file choice";
        d->webRadio->SetValue(true);
        d->urlCtrl->SetValue(url);
    });
}

// Sets only the picker's path and leaves the radio choice as the dialog opened it.
auto FileLink(const wxString& path) {
    return Fill<LinkDlg>([path](LinkDlg* d) { d->filePicker->SetPath(path); });
}

// The answer is passed through, so Note("never", wxID_CANCEL) types text that is then discarded.
auto Note(const wxString& text, int answer = wxID_OK) {
    return Fill<NoteDlg>([text](NoteDlg* d) { d->textCtrl->SetValue(text); }, answer);
}

// ExpectMessage compares the text exactly, so the blank line and the single space before the link
// must match the box word for word.
auto AskBreak(const wxString& link, int answer) {
    return ExpectMessage(
        "Do you really want to delete the following link of the selected shape?\n\n " + link,
        "Delete Link", answer);
}

// The trailing space in the text is part of what must match; the box is answered with OK.
auto CannotOpenBox() {
    return ExpectMessage("Impossible d'ouvrir le fichier ", "Erreur", wxOK);
}

// What the desktop was asked to open, instead of opening it.
struct Launches {
    // Each entry holds the target and whether it was opened as a web address.
    std::vector<std::pair<wxString, bool>> seen;
    // Replaces the global launcher for this object's lifetime and reports every launch as
    // successful, so nothing reaches the desktop.
    Launches() {
        ExternalOpen::launcher = [this](const wxString& target, bool web) {
            seen.emplace_back(target, web);
            return true;
        };
    }
    // Clears the launcher again, so each case's Launches, built inside the loop, starts with an
    // empty list.
    ~Launches() { ExternalOpen::launcher = nullptr; }
};

}  // namespace

class LinksNotesTest : public CanvasWindowTest {
protected:
    Shape* shape = nullptr;
    void SetUp() override {
        CanvasWindowTest::SetUp();
        // The rectangle is placed and then unselected, so each test starts with nothing selected
        // and can check that a tool leaves the selection empty.
        shape = Place(ID_RECTANGLE, wxPoint(300, 300));
        canvas->ClearSelection();
    }
    // Picks `s` with a tool click, as a person does.
    void UseTool(int tool, Shape* s) {
        // For a shape whose rect starts at (300, 300), the click lands at (320, 320), inside its
        // top-left corner. Selection mode is restored afterwards, so the next call starts from a
        // known mode.
        canvas->SetMode(tool);
        Click(wxPoint(s->rect.x + 20, s->rect.y + 20));
        canvas->SetMode(ID_SELECTION);
    }
};

TEST_F(LinksNotesTest, BothLinksAreKeptAndBreakingRemovesBoth) {
    wxTEST_DIALOG(UseTool(ID_LINK, shape), WebLink("https://example.org/plan"));
    // The second dialog adds a file link beside the web link from the first; the asserts below
    // show that both are kept.
    wxTEST_DIALOG(UseTool(ID_LINK, shape), FileLink("/tmp/plan.txt"));
    EXPECT_EQ(shape->URL, "https://example.org/plan");
    EXPECT_EQ(shape->fileName, "/tmp/plan.txt");
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_TRUE(canvas->Selection().empty());

    // Each link was one step back.
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes()[0]->fileName.empty());
    EXPECT_EQ(canvas->Shapes()[0]->URL, "https://example.org/plan");
    canvas->Redo();
    // The pointer is fetched from the model again after Redo, for the same reason as after Undo.
    shape = canvas->Shapes()[0];

    // No keeps them; Yes removes both, asking about the file.
    wxTEST_DIALOG(UseTool(ID_BREAK_LINK, shape), AskBreak("/tmp/plan.txt", wxNO));
    EXPECT_TRUE(shape->HasLink());
    wxTEST_DIALOG(UseTool(ID_BREAK_LINK, shape), AskBreak("/tmp/plan.txt", wxYES));
    EXPECT_FALSE(shape->HasLink());
    EXPECT_TRUE(canvas->Selection().empty());
    // Nothing to break: no question.
    UseTool(ID_BREAK_LINK, shape);
}

TEST_F(LinksNotesTest, CancelChangesNothingAndTitlesAndClustersTakeNoLink) {
    // A clean flag and the current undo depth form the baseline that shows two cancelled dialogs
    // added neither a change nor a step.
    canvas->SetModified(false);
    const size_t steps = canvas->UndoStates().size();
    wxTEST_DIALOG(UseTool(ID_LINK, shape), Fill<LinkDlg>(nullptr, wxID_CANCEL));
    wxTEST_DIALOG(UseTool(ID_ADD_NOTE, shape), Note("never", wxID_CANCEL));
    EXPECT_FALSE(shape->HasLink());
    EXPECT_TRUE(shape->note.empty());
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->UndoStates().size(), steps);

    // A title: neither dialog. A cluster: a note, but no link.
    Shape* title = canvas->AddTitle("Theme", wxPoint(600, 100));
    // These calls are not wrapped in wxTEST_DIALOG, so the test expects a title to open no dialog
    // here.
    UseTool(ID_LINK, title);
    UseTool(ID_ADD_NOTE, title);
    Cluster* cluster = new Cluster(wxPoint(100, 600), 2);
    cluster->rect = wxRect(100, 600, 300, 150);
    cluster->canvas = canvas;
    canvas->Edit([&] { canvas->GetModel().AddCluster(cluster); });
    // A cluster takes no link dialog, but the next line shows that it does take a note.
    UseTool(ID_LINK, cluster);
    wxTEST_DIALOG(UseTool(ID_ADD_NOTE, cluster), Note("about the group"));
    EXPECT_EQ(cluster->note, "about the group");
}

TEST_F(LinksNotesTest, NotesAreAddedEditedAndErased) {
    wxTEST_DIALOG(UseTool(ID_ADD_NOTE, shape), Note("first thought"));
    EXPECT_EQ(shape->note, "first thought");
    // The dialog shows the note there is.
    wxTEST_DIALOG(UseTool(ID_ADD_NOTE, shape), Fill<NoteDlg>([](NoteDlg* d) {
                      EXPECT_EQ(d->textCtrl->GetValue(), "first thought");
                      d->textCtrl->SetValue("second thought");
                  }));
    EXPECT_EQ(shape->note, "second thought");
    // Unlike the link question, nothing follows the two line breaks.
    const wxString ask =
        "Do you really want to delete the note or the commentary of the selected shape?\n\n";
    wxTEST_DIALOG(UseTool(ID_DELETE_NOTE, shape), ExpectMessage(ask, "Delete Note", wxYES));
    EXPECT_TRUE(shape->note.empty());
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes()[0]->note, "second thought");
}

TEST_F(LinksNotesTest, ThePopUpGoesWithItsShapeAndAfterTwoSeconds) {
    canvas->Edit([&] { shape->note = "a note"; });
    // The note icon sits at the bottom middle of the shape.
    const wxPoint icon(shape->rect.x + shape->rect.width / 2 - 4, shape->rect.GetBottom() - 15);
    // Motion with no button held, over the note icon, is enough to open the pop-up.
    Mouse(wxEVT_MOTION, icon, false);
    ASSERT_NE(canvas->notePopup, nullptr);
    EXPECT_TRUE(canvas->IsNoteShown(shape));
    // The pointer is kept so the second hover can be shown to reuse the same pop-up.
    NoteFrame* popup = canvas->notePopup;
    // Hovering again opens no second one.
    Mouse(wxEVT_MOTION, icon + wxPoint(1, 0), false);
    EXPECT_EQ(canvas->notePopup, popup);

    // The timer closes it.
    wxTimerEvent tick(popup->timer);
    // The pop-up's own timer event is sent directly instead of waiting two seconds. Handling it
    // clears the canvas's notePopup.
    popup->ProcessWindowEvent(tick);
    EXPECT_EQ(canvas->notePopup, nullptr);
    EXPECT_FALSE(canvas->IsNoteShown(shape));
    // Idle processing runs before the next hover, giving any destruction deferred to idle time its
    // turn.
    wxTheApp->ProcessIdle();

    // Deleting, cutting or undoing the shape while it shows: it closes, and nothing points to
    // the shape that went (the sanitizers watch what a late timer would touch).
    struct Case {
        const char* name;
        std::function<void()> removeShape;
    } cases[] = {
        {"delete",
         [&] {
             canvas->SelectLast(canvas->Shapes()[0]);
             Key(WXK_DELETE);
         }},
        {"undo", [&] { canvas->Undo(); }},
        {"new model", [&] { canvas->ClearModel(); }},
    };
    // Each case starts from an empty model and places the rectangle at the same point. The icon
    // position computed earlier therefore still falls on the new shape.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->ClearModel();
        shape = Place(ID_RECTANGLE, wxPoint(300, 300));
        canvas->Edit([&] { shape->note = "a note"; });
        canvas->ClearSelection();
        Mouse(wxEVT_MOTION, icon, false);
        ASSERT_NE(canvas->notePopup, nullptr);
        // Each way of removing the shape must close the pop-up and clear notePopup.
        k.removeShape();
        EXPECT_EQ(canvas->notePopup, nullptr);
        ExpectSoundModel();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(LinksNotesTest, AClickInThePopUpClosesItThenEditsTheNote) {
    canvas->Edit([&] { shape->note = "a note"; });
    // Opened directly at a screen point rather than by hovering.
    canvas->ShowNote(shape, wxPoint(200, 200));
    ASSERT_NE(canvas->notePopup, nullptr);
    NoteFrame* popup = canvas->notePopup;
    // Only the press is sent; the test checks that it alone closes the pop-up and stops its timer.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(popup);
    popup->ProcessWindowEvent(click);
    EXPECT_EQ(canvas->notePopup, nullptr) << "closed before the dialog opens";
    EXPECT_FALSE(popup->timer.IsRunning());
    // The dialog comes once the click is over.
    wxTEST_DIALOG(wxTheApp->ProcessPendingEvents(), Note("edited from the pop-up"));
    EXPECT_EQ(shape->note, "edited from the pop-up");
}

TEST_F(LinksNotesTest, ThePopUpOpensAtItsIconAndShowsTheWholeNote) {
    struct Case {
        const char* name;
        wxString note;
    } cases[] = {
        {"ampersands", "R&D budget & costs"},
        {"six lines", "one\ntwo\nthree\nfour\nfive\nsix"},
        {"longer than the screen", wxString('\n', 300) + "the end"},
    };
    // The client area of the first display bounds how tall a pop-up may grow.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxPoint at(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->Edit([&] { shape->note = c.note; });
        canvas->ShowNote(shape, at);
        NoteFrame* popup = canvas->notePopup;
        ASSERT_NE(popup, nullptr);
        // Waits at most 50 rounds of 10 ms, about half a second, for the window to appear, then
        // yields once more so its position and size settle.
        for (int i = 0; i < 50 && !popup->IsShownOnScreen(); ++i) {
            wxMilliSleep(10);
            wxYield();
        }
        wxYield();
        // At its icon, the first time as every time.
        EXPECT_EQ(popup->GetScreenPosition(), at);
        // Every character, none read as a mnemonic.
        EXPECT_EQ(popup->text->GetLabelText(), c.note);
        // Grown to show it all, or to what the screen allows with the rest scrolled to.
        const wxSize whole = popup->text->GetBestSize();
        // The client size is what shows without scrolling; the virtual size is what scrolling can
        // reach.
        const wxSize shown = popup->scroller->GetClientSize();
        const wxSize reach = popup->scroller->GetVirtualSize();
        EXPECT_GE(reach.y, whole.y);
        EXPECT_LE(popup->GetSize().y, screen.height);
        // The 100-character threshold splits the cases: the ampersand note has 18 characters and
        // the six-line note has 23, while the last note has 300 line breaks plus "the end", 307 in
        // all.
        if (c.note.length() < 100)
            EXPECT_GE(shown.y, whole.y) << "no scrolling for a short note";
        else
            EXPECT_LT(shown.y, whole.y);
        canvas->CloseNote();
        wxTheApp->ProcessIdle();
    }
}

TEST(ExternalOpen, OnlyWebAddressesAndPlainDocumentsLeaveTheProgram) {
    struct Web {
        const char* url;
        bool open;
    } webs[] = {
        {"https://example.org/a?b=1", true},
        {"HTTP://Example.org", true},
        {"  https://example.org  ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https://exa mple.org", false},
        {"ftp://example.org/x", false},
        {"", false},
    };
    // Covers letter case, surrounding spaces, other schemes, an empty host, a space in the host
    // and an empty string.
    for (const Web& w : webs)
        EXPECT_EQ(ExternalOpen::IsWebAddress(w.url), w.open) << w.url;

    // Write returns the full path of the file it creates; the optional third argument is its mode,
    // so run.sh is executable.
    ScratchFolder folder;
    // Refused documents include an executable script, desktop entries in either case of extension,
    // a folder and a missing file.
    struct Doc {
        wxString path;
        bool open;
    } docs[] = {
        {folder.Write("notes.txt", "hello"), true},
        {folder.Write("run.sh", "#!/bin/sh\n", 0755), false},
        {folder.Write("app.desktop", "[Desktop Entry]\nExec=xterm\n"), false},
        {folder.Write("APP.DESKTOP", "[Desktop Entry]\n"), false},
        {folder.path, false},
        {folder.path + "/missing.txt", false},
    };
    for (const Doc& d : docs)
        EXPECT_EQ(ExternalOpen::IsOpenableDocument(d.path), d.open) << d.path;
}

TEST_F(LinksNotesTest, ADoubleClickOnTheLinkIconOpensOnlyWhatIsSafe) {
    ScratchFolder folder;
    const wxString text = folder.Write("plan.txt", "plan");
    const wxString script = folder.Write("plan.sh", "#!/bin/sh\n", 0755);
    // The link icon sits at the top middle of the shape.
    const wxPoint icon(shape->rect.x + shape->rect.width / 2 - 4, shape->rect.y + 20);
    // A web link is in place when the icon position is checked.
    canvas->Edit([&] { shape->URL = "https://example.org"; });
    ASSERT_TRUE(canvas->IsOnLinkIcon(shape, icon));
    // When a case sets both links, as the first does, the web link is the one opened.
    struct Case {
        wxString url, file;
        bool opened;
        wxString target;
    } cases[] = {
        {"https://example.org", text, true, "https://example.org"},  // the web link first
        {"", text, true, text},
        {"file:///etc/passwd", "", false, ""},
        {"", script, false, ""},
        {"", folder.path + "/gone.txt", false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.target + k.url + k.file);
        // A fresh recorder for each case, so a launch from one case never counts in another.
        Launches launches;
        canvas->Edit([&] {
            shape->URL = k.url;
            shape->fileName = k.file;
        });
        if (k.opened) {
            // Not wrapped in wxTEST_DIALOG, because an opened link must show no box.
            DoubleClick(icon);
            ASSERT_EQ(launches.seen.size(), 1u);
            EXPECT_EQ(launches.seen[0].first, k.target);
        } else {
            wxTEST_DIALOG(DoubleClick(icon), CannotOpenBox());
            EXPECT_TRUE(launches.seen.empty());
        }
        // In neither outcome may the double-click start editing the shape's text.
        EXPECT_FALSE(canvas->editingText);
    }
}

// The guard looks at what a link opens, not at its name: links followed to the end, relative
// names taken from the model's folder, and the opener given an absolute name.
TEST_F(LinksNotesTest, ADocumentLinkIsJudgedByTheFileItReaches) {
    ScratchFolder folder;
    const wxString entry = "[Desktop Entry]\nType=Application\nExec=xterm\n";
    // The file name ends in a space, and the link below names it with that space.
    folder.Write("entry.desktop ", entry.c_str());
    folder.Write("real.desktop", entry.c_str());
    // doc.txt is a symbolic link to a desktop entry, so its name says text while the file it
    // reaches does not.
    ASSERT_EQ(
        symlink((folder.path + "/real.desktop").fn_str(), (folder.path + "/doc.txt").fn_str()), 0);
    // Desktop-entry content after a comment and a blank line, under a .txt name.
    folder.Write("disguised.txt", ("# a comment\n\n" + entry).c_str());
    // A relative name starting with a dash must reach the opener as the full path returned here.
    const wxString dash = folder.Write("-dash.txt", "notes");
    const wxString notes = folder.Write("notes.txt", "notes");
    // A relative symbolic link; both the relative and the absolute link name must open the path of
    // notes.txt.
    ASSERT_EQ(symlink("notes.txt", (folder.path + "/alias.txt").fn_str()), 0);
    // Gives the model a folder, so relative link names are resolved there.
    canvas->SetFileName(folder.path + "/model.pxm");
    struct Case {
        wxString link;
        wxString opened;  // "" when refused
    } cases[] = {
        {folder.path + "/entry.desktop ", ""},
        {folder.path + "/doc.txt", ""},
        {folder.path + "/disguised.txt", ""},
        {"-dash.txt", dash},
        {"notes.txt", notes},
        {"alias.txt", notes},
        {folder.path + "/alias.txt", notes},
    };
    // For each case, a refusal shows the box and records no launch; an accepted link records
    // exactly one launch with the expected absolute path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Launches launches;
        canvas->Edit([&] { shape->fileName = c.link; });
        if (c.opened.empty()) {
            wxTEST_DIALOG(canvas->OpenLink(shape), CannotOpenBox());
            EXPECT_TRUE(launches.seen.empty());
        } else {
            canvas->OpenLink(shape);
            ASSERT_EQ(launches.seen.size(), 1u);
            EXPECT_EQ(launches.seen[0].first, c.opened);
        }
    }
    // A model never saved has no folder for a relative name: never the program's own.
    canvas->SetFileName(wxString());
    // Moving into the folder means notes.txt would be found if the working directory were used, so
    // the refusal shows that it is not.
    const wxString cwd = wxGetCwd();
    ASSERT_EQ(wxSetWorkingDirectory(folder.path), true);
    Launches launches;
    canvas->Edit([&] { shape->fileName = "notes.txt"; });
    wxTEST_DIALOG(canvas->OpenLink(shape), CannotOpenBox());
    EXPECT_TRUE(launches.seen.empty());
    wxSetWorkingDirectory(cwd);
}

TEST(LinkedModels, AreLookedForWhereTheLinkSaysThenInTheModelsFolder) {
    // A path with backslashes: the second place is the models folder joined with the file name,
    // its letter case kept.
    const std::vector<wxString> windows =
        LinkedModelPlaces("C:\\Users\\ann\\Documents\\plan.PXM", "/home/ann/PlexaraModels");
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1], "/home/ann/PlexaraModels/plan.PXM");
    const std::vector<wxString> moved = LinkedModelPlaces("/old/place/plan.pxm", "/models");
    EXPECT_EQ(moved, (std::vector<wxString>{"/old/place/plan.pxm", "/models/plan.pxm"}));
    // With no models folder, only the place the link names is tried.
    EXPECT_EQ(LinkedModelPlaces("/a/b.pxm", "").size(), 1u);
}

TEST_F(FrameTest, ALinkedModelOpensInANewTabWhateverTheCaseOfItsExtension) {
    ScratchFolder folder;
    PlexaraCanvas* source = Canvas();
    source->AddHexagon(200, 200);
    const wxString linked = folder.path + "/Linked.PXM";
    // Saved with an upper-case extension, to show that the extension's case does not matter when
    // the link is opened.
    ASSERT_TRUE(source->SaveModel(linked));
    // The file is another model than the one shown (a model open already only comes forward).
    source->SetFileName(wxString());
    Shape* s = source->Shapes()[0];
    s->fileName = linked;
    // The new tab becomes the selected one, so Canvas() returns the linked model, captioned with
    // its name without folder or extension.
    source->OpenLink(s);
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(Caption(1), "Linked");
    EXPECT_EQ(Canvas()->FileName(), linked);
    EXPECT_EQ(Canvas()->Shapes().size(), 1u);

    // Nowhere to be found: the box, and no page.
    s->fileName = folder.path + "/nowhere.pxm";
    // A missing model shows the same box as any other link that cannot be opened, and adds no
    // page.
    wxTEST_DIALOG(source->OpenLink(s), CannotOpenBox());
    EXPECT_EQ(PageCount(), 2u);
}
