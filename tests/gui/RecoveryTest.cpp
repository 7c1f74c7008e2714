// Recovery copies of unsaved models: written once a model has rested, removed by a save, a close
// without saving and a normal end, and offered again after a crash as modified tabs under their
// own names. Each test gives the window a recovery folder of its own.

#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "model/ModelFile.h"
#include "dialogs/RecoveryDlg.h"
#include "commands/CommandIds.h"
#include "services/RecoveryStore.h"
#include "model/Shape.h"

#include <wx/checklst.h>
#include <wx/filename.h>

#include <wx/dir.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RecoveryTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(scratch.IsOk());
        frame->SetRecoveryStore(std::make_unique<RecoveryStore>(folder));
        ASSERT_TRUE(frame->Recovery()->Ok());
    }
    // The names in the recovery folder, lock files included.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        if (DIR* d = opendir(folder.fn_str())) {
            while (const dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.insert(e->d_name);
            closedir(d);
        }
        return names;
    }
    std::vector<std::string> Copies() const {
        std::vector<std::string> copies;
        for (const std::string& name : Entries())
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pxm") == 0)
                copies.push_back(name);
        return copies;
    }
    wxString Path(const std::string& name) const { return folder + "/" + wxString(name); }

    // What a program killed while `canvas` had unsaved changes leaves: its copy, and its lock
    // file that nobody holds any more.
    void LeaveDeadCopy(PlexaraCanvas* canvas, const std::string& name, const wxString& caption) {
        const std::string text = canvas->FileText(
            {{RecoveryStore::kFileAttribute, canvas->FileName()},
             {RecoveryStore::kCaptionAttribute, caption},
             {RecoveryStore::kTimeAttribute,
              wxString::Format("%lld", static_cast<long long>(time(nullptr)))}});
        std::ofstream(std::string(Path(name).fn_str()), std::ios::binary) << text;
        std::ofstream(std::string(Path("4242-0badcafe.lock").fn_str()));
    }

    ScratchFolder scratch{"recovery"};
    const wxString folder = scratch.path;
};

// Yields to the event loop until `done` or two seconds have gone.
template <typename Done>
bool WaitFor(Done done) {
    const wxLongLong until = wxGetLocalTimeMillis() + 2000;
    while (!done() && wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

auto SaveQuestion(int answer) {
    return ExpectMessage("Do you want to save your modifications ?", "Model has changed", answer);
}

}  // namespace

TEST_F(RecoveryTest, CopyIsWrittenOnceTheModelRestsAndGoesWithASave) {
    frame->SetRecoveryDelay(150);
    PlexaraCanvas* canvas = Canvas();
    canvas->AddRectangle(100, 100, 0);
    canvas->AddHexagon(400, 300);
    ASSERT_TRUE(canvas->IsModified());
    frame->UpdateRecovery();
    frame->Recovery()->Flush();
    EXPECT_TRUE(Copies().empty()) << "no copy before the model has rested";

    // The window's own timer writes it.
    ASSERT_TRUE(WaitFor([&] {
        frame->Recovery()->Flush();
        return Copies().size() == 1;
    }));
    const RecoveryStore::Copy copy = RecoveryStore::ReadCopy(Path(Copies()[0]));
    EXPECT_FALSE(copy.damaged);
    EXPECT_EQ(copy.fileName, "");
    EXPECT_EQ(copy.caption, "Plexara Model  1");
    EXPECT_NEAR(static_cast<double>(copy.time), static_cast<double>(time(nullptr)), 5);
    {
        // An ordinary model file.
        PlexaraCanvas* probe = frame->CreateCanvas();
        ASSERT_TRUE(probe->LoadModel(copy.path, false));
        EXPECT_EQ(probe->ModelKey(), canvas->ModelKey());
        probe->Destroy();
    }

    // Saving removes it; the next change brings it back, with the model's file recorded.
    ScratchFolder dir;
    canvas->SetFileName(dir.path + "/plan.pxm");
    ASSERT_TRUE(frame->OnSave());
    frame->Recovery()->Flush();
    EXPECT_TRUE(Copies().empty());
    canvas->AddCircle(800, 300);
    frame->UpdateRecovery(true);
    frame->Recovery()->Flush();
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(RecoveryStore::ReadCopy(Path(Copies()[0])).fileName, dir.path + "/plan.pxm");
    // A save by any other way (here the closing question's) is seen at the next look.
    canvas->SaveModel(wxString());
    frame->UpdateRecovery();
    frame->Recovery()->Flush();
    EXPECT_TRUE(Copies().empty());
}

// While a text is typed the shape shows none: no copy is taken until the typing ends, so that
// no copy ever holds the shape without its text.
TEST_F(RecoveryTest, NoCopyIsTakenWhileAShapeIsTyped) {
    PlexaraCanvas* canvas = Canvas();
    Shape* s = canvas->AddRectangle(100, 100, 0);
    canvas->Edit([&] { s->text = "An idea worth keeping"; });
    canvas->EditShapeText(s);
    ASSERT_TRUE(canvas->editingText);
    frame->UpdateRecovery(true);
    frame->Recovery()->Flush();
    EXPECT_TRUE(Copies().empty());

    canvas->EndTextEdit();
    frame->UpdateRecovery(true);
    frame->Recovery()->Flush();
    ASSERT_EQ(Copies().size(), 1u);
    PlexaraCanvas* probe = frame->CreateCanvas();
    ASSERT_TRUE(probe->LoadModel(RecoveryStore::ReadCopy(Path(Copies()[0])).path, false));
    ASSERT_EQ(probe->Shapes().size(), 1u);
    EXPECT_EQ(probe->Shapes()[0]->text, "An idea worth keeping");
    probe->Destroy();
}

TEST_F(RecoveryTest, ClosingWithoutSavingAndQuittingLeaveNoCopy) {
    RunCommand(ID_NEW);
    Page(0)->AddRectangle(100, 100, 0);
    Page(1)->AddRectangle(100, 100, 0);
    frame->UpdateRecovery(true);
    frame->Recovery()->Flush();
    ASSERT_EQ(Copies().size(), 2u);

    // The tab closed with "No".
    wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->notebook->GetId());
    event.SetSelection(1);
    event.SetEventObject(frame->notebook);
    wxTEST_DIALOG(frame->notebook->ProcessWindowEvent(event), SaveQuestion(wxNO));
    ASSERT_TRUE(event.IsAllowed());
    frame->notebook->DeletePage(1);
    frame->Recovery()->Flush();
    EXPECT_EQ(Copies().size(), 1u);

    // Quitting normally: nothing left, the lock file neither.
    wxTEST_DIALOG(RunCommand(wxID_EXIT), SaveQuestion(wxNO));
    ASSERT_TRUE(Closing());
    wxTheApp->ProcessIdle();
    frame = nullptr;
    EXPECT_TRUE(Entries().empty()) << *Entries().begin();
}

TEST_F(RecoveryTest, CopiesOfADeadProgramReopenAsModifiedTabsUnderTheirNames) {
    ScratchFolder dir;
    // Two models of the dead program, one damaged copy, and a copy of a program still running.
    // The saved file is open too, unchanged (as the last session reopens it): the recovered
    // model takes its place.
    PlexaraCanvas* source = frame->CreateCanvas();
    source->AddRectangle(100, 100, 0);
    ASSERT_TRUE(source->SaveModel(dir.path + "/plan.pxm"));
    frame->OpenFile(dir.path + "/plan.pxm");
    source->AddHexagon(500, 300);
    LeaveDeadCopy(source, "4242-0badcafe-1.pxm", "plan");
    const std::string planKey = source->ModelKey();
    source->ClearModel();
    source->SetFileName(wxString());
    source->AddCircle(300, 300);
    LeaveDeadCopy(source, "4242-0badcafe-2.pxm", "Plexara Model  7");
    std::string broken = source->FileText({{RecoveryStore::kCaptionAttribute, "Broken"}});
    broken.resize(broken.size() / 2);
    std::ofstream(std::string(Path("4242-0badcafe-3.pxm").fn_str())) << broken;
    source->Destroy();
    RecoveryStore running(folder);
    running.Write(1, Canvas()->FileText());
    running.Flush();
    const std::set<std::string> runningFiles = {running.CopyPath(1).AfterLast('/').utf8_string()};

    std::vector<wxString> offered;
    wxTEST_DIALOG(
        frame->OfferRecovery(),
        ExpectMessage("These recovery copies are damaged and cannot be reopened; they were skipped "
                      "and removed:\nBroken",
                      "Recover models", wxOK),
        Confirm<RecoveryDlg>([&](RecoveryDlg* d) {
            EXPECT_EQ(d->GetTitle(), "Recover models");
            for (unsigned i = 0; i < d->list->GetCount(); ++i) {
                offered.push_back(d->list->GetString(i));
                EXPECT_TRUE(d->list->IsChecked(i));
            }
        }));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].StartsWith("plan.pxm  (" + dir.path + ")    20")) << offered[0];
    EXPECT_TRUE(offered[1].StartsWith("Plexara Model  7 (never saved)    20")) << offered[1];

    // The untouched first model and the unchanged file made room for them.
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(Caption(0), "*plan");
    EXPECT_EQ(Page(0)->FileName(), dir.path + "/plan.pxm");
    EXPECT_TRUE(Page(0)->IsModified());
    EXPECT_EQ(Page(0)->ModelKey(), planKey);
    EXPECT_EQ(Caption(1), "*Plexara Model  7");
    EXPECT_TRUE(Page(1)->FileName().empty());
    EXPECT_TRUE(Page(1)->IsModified());
    EXPECT_EQ(Page(1)->Shapes().size(), 1u);
    frame->notebook->SetSelection(0);
    wxIdleEvent idle;
    frame->ProcessWindowEvent(idle);
    EXPECT_TRUE(frame->GetTitle().StartsWith("*plan - ")) << frame->GetTitle();

    // The dead program's files are gone, replaced by this window's own copies of the two models;
    // the running program's copy and lock are untouched.
    frame->Recovery()->Flush();
    const std::set<std::string> left = Entries();
    EXPECT_EQ(left.count("4242-0badcafe.lock"), 0u);
    for (const char* gone : {"4242-0badcafe-1.pxm", "4242-0badcafe-2.pxm", "4242-0badcafe-3.pxm"})
        EXPECT_EQ(left.count(gone), 0u) << gone;
    EXPECT_EQ(left.count(*runningFiles.begin()), 1u);
    EXPECT_EQ(Copies().size(), 3u);
}

TEST_F(RecoveryTest, LaterKeepsEveryCopyAndRecoverDiscardsTheUncheckedOnes) {
    PlexaraCanvas* source = frame->CreateCanvas();
    source->AddRectangle(100, 100, 0);
    LeaveDeadCopy(source, "4242-0badcafe-1.pxm", "first");
    LeaveDeadCopy(source, "4242-0badcafe-2.pxm", "second");
    source->Destroy();

    wxTEST_DIALOG(frame->OfferRecovery(), Confirm<RecoveryDlg>(nullptr, wxID_CANCEL));
    EXPECT_EQ(PageCount(), 1u);
    EXPECT_EQ(Copies().size(), 2u);

    // Offered again; only the first is wanted.
    wxTEST_DIALOG(frame->OfferRecovery(), Confirm<RecoveryDlg>([](RecoveryDlg* d) {
                      ASSERT_EQ(d->list->GetCount(), 2u);
                      d->list->Check(1, false);
                  }));
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_EQ(Caption(0), "*first");
    frame->Recovery()->Flush();
    // This window's copy of "first" only.
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(RecoveryStore::ReadCopy(Path(Copies()[0])).caption, "first");
    EXPECT_EQ(Entries().count("4242-0badcafe.lock"), 0u);
}

// A copy the reader refuses (here: more objects than the reader takes) is not lost: it stays,
// is named in a message, and is offered again at the next start, where it opens once it can.
TEST_F(RecoveryTest, ACopyThatFailsToLoadIsKeptAndOfferedAgain) {
    PlexaraCanvas* source = frame->CreateCanvas();
    source->AddRectangle(100, 100, 0);
    source->AddHexagon(500, 300);
    LeaveDeadCopy(source, "4242-0badcafe-1.pxm", "big plan");
    const std::string key = source->ModelKey();
    source->Destroy();
    const size_t before = ModelLimits().maxObjects;
    ModelLimits().maxObjects = 1;
    wxTEST_DIALOG(frame->OfferRecovery(), Confirm<RecoveryDlg>(nullptr),
                  ExpectMessage("Error reading : " + Path("4242-0badcafe-1.pxm"), "Error", wxOK),
                  ExpectMessage("These recovery copies could not be reopened; they are kept and "
                                "offered again at the next start:\nbig plan",
                                "Recover models", wxOK));
    ModelLimits().maxObjects = before;
    EXPECT_EQ(PageCount(), 1u);
    frame->Recovery()->Flush();
    EXPECT_EQ(Entries().count("4242-0badcafe-1.pxm"), 1u);

    // The next start offers it again, and now it opens.
    frame->SetRecoveryStore(std::make_unique<RecoveryStore>(folder));
    wxTEST_DIALOG(frame->OfferRecovery(),
                  Confirm<RecoveryDlg>([](RecoveryDlg* d) { ASSERT_EQ(d->list->GetCount(), 1u); }));
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_EQ(Caption(0), "*big plan");
    EXPECT_EQ(Page(0)->ModelKey(), key);
}

// The file name a copy records is taken back only when a save may replace that file: a model
// file, or no file, in a folder the person can write.
TEST_F(RecoveryTest, TheStoredFileNameIsTrustedOnlyWhenSafe) {
    ScratchFolder dir;
    PlexaraCanvas* source = frame->CreateCanvas();
    source->AddRectangle(100, 100, 0);
    ASSERT_TRUE(source->SaveModel(dir.path + "/model.pxm"));
    std::ofstream(std::string((dir.path + "/passwd").fn_str()))
        << "root:x:0:0:root:/root:/bin/sh\n";
    wxMkdir(dir.path + "/folder.pxm");
    ASSERT_EQ(symlink((dir.path + "/passwd").fn_str(), (dir.path + "/link.pxm").fn_str()), 0);
    ASSERT_EQ(symlink((dir.path + "/model.pxm").fn_str(), (dir.path + "/good-link.pxm").fn_str()),
              0);
    ASSERT_EQ(symlink((dir.path + "/nowhere/x").fn_str(), (dir.path + "/dangling.pxm").fn_str()),
              0);
    struct Case {
        wxString name;
        bool kept;
    } cases[] = {
        {dir.path + "/model.pxm", true},
        {dir.path + "/new.pxm", true},  // absent: a save creates it
        {dir.path + "/good-link.pxm", true},
        {dir.path + "/passwd", false},  // not a model file
        {dir.path + "/link.pxm", false},
        {dir.path + "/dangling.pxm", false},
        {dir.path + "/folder.pxm", false},
        {dir.path + "/missing/new.pxm", false},
        {"relative.pxm", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecoveryStore::CanKeepFileName(c.name), c.kept) << c.name;

    // A copy naming the stand-in for a system file reopens unnamed, and Save asks for a name.
    source->SetFileName(dir.path + "/passwd");
    LeaveDeadCopy(source, "4242-0badcafe-1.pxm", "passwd");
    source->Destroy();
    wxTEST_DIALOG(frame->OfferRecovery(), Confirm<RecoveryDlg>(nullptr),
                  ExpectMessage("These models were reopened without a file name, since their "
                                "file is not a model file in a folder you can write:\n" +
                                    dir.path + "/passwd",
                                "Recover models", wxOK));
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_TRUE(Page(0)->FileName().empty());
    EXPECT_TRUE(Page(0)->IsModified());
    std::ifstream in(std::string((dir.path + "/passwd").fn_str()));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "root:x:0:0:root:/root:/bin/sh\n");
}

// A copy older than its file: the person hears that saving replaces the newer file.
TEST_F(RecoveryTest, RecoveringAModelWhoseFileChangedSinceSaysSo) {
    ScratchFolder dir;
    PlexaraCanvas* source = frame->CreateCanvas();
    source->AddRectangle(100, 100, 0);
    const wxString file = dir.path + "/plan.pxm";
    ASSERT_TRUE(source->SaveModel(file));
    source->AddCircle(400, 300);
    LeaveDeadCopy(source, "4242-0badcafe-1.pxm", "plan");
    source->Destroy();
    // Changed an hour after the copy was made.
    const wxDateTime later(time(nullptr) + 3600);
    ASSERT_TRUE(wxFileName(file).SetTimes(nullptr, &later, nullptr));
    wxTEST_DIALOG(frame->OfferRecovery(), Confirm<RecoveryDlg>(nullptr),
                  ExpectMessage("These files changed after their recovery copy was made; saving "
                                "the recovered model replaces those changes:\n" +
                                    file,
                                "Recover models", wxOK));
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_EQ(Page(0)->FileName(), file);
}

// Copies are the person's alone: the folder is made private even when it was not, a folder of
// someone else is refused, and every copy is readable by its owner only.
TEST_F(RecoveryTest, CopiesAndTheirFolderArePrivate) {
    ScratchFolder dir;
    const wxString shared = dir.path + "/shared";
    wxMkdir(shared);
    chmod(shared.fn_str(), 0755);
    const mode_t mask = umask(022);
    {
        RecoveryStore store(shared);
        EXPECT_TRUE(store.Ok());
        store.Write(1, Canvas()->FileText());
        store.Flush();
        EXPECT_EQ(store.TakeError(), "");
        struct stat st;
        ASSERT_EQ(stat(shared.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(store.CopyPath(1).fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // A copy an older program left readable is made private at its next write.
        chmod(store.CopyPath(1).fn_str(), 0644);
        store.Write(1, Canvas()->FileText());
        store.Flush();
        ASSERT_EQ(stat(store.CopyPath(1).fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    umask(mask);

    // Reached through a link to a folder of another user: refused, nothing written there.
    const wxString theirs = dir.path + "/theirs";
    wxMkdir(theirs);
    if (chown(theirs.fn_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a folder to another user here";
    chmod(theirs.fn_str(), 0777);
    ASSERT_EQ(symlink(theirs.fn_str(), (dir.path + "/link").fn_str()), 0);
    RecoveryStore refused(dir.path + "/link");
    EXPECT_FALSE(refused.Ok());
    EXPECT_TRUE(refused.Failing());
    refused.Write(1, Canvas()->FileText());
    refused.Flush();
    EXPECT_TRUE(refused.TakeError().Contains("belongs to another user"));
    wxDir listing(theirs);
    wxString any;
    EXPECT_FALSE(listing.GetFirst(&any, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN)) << any;
}

// A program killed between naming a new copy and putting it in place leaves it hidden under its
// temporary name: the next start puts it in place and offers it; a broken one just goes.
TEST_F(RecoveryTest, ACopyLeftUnderItsTemporaryNameIsOfferedAndBrokenOnesGo) {
    PlexaraCanvas* source = frame->CreateCanvas();
    source->AddRectangle(100, 100, 0);
    LeaveDeadCopy(source, "4242-0badcafe-1.pxm", "older");
    source->AddHexagon(500, 300);
    LeaveDeadCopy(source, ".4242-0badcafe-1.pxm.Ab12Cd", "newer");
    LeaveDeadCopy(source, "4242-0badcafe-2.pxm", "second");
    std::string broken = source->FileText();
    broken.resize(broken.size() / 2);
    std::ofstream(std::string(Path(".4242-0badcafe-2.pxm.Zz99Yy").fn_str())) << broken;
    const std::string key = source->ModelKey();
    source->Destroy();

    std::vector<wxString> offered;
    wxTEST_DIALOG(frame->OfferRecovery(), Confirm<RecoveryDlg>(
                                              [&](RecoveryDlg* d) {
                                                  for (unsigned i = 0; i < d->list->GetCount(); ++i)
                                                      offered.push_back(d->list->GetString(i));
                                              },
                                              wxID_CANCEL));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].StartsWith("newer") || offered[1].StartsWith("newer"));
    std::vector<std::string> hidden;
    if (DIR* d = opendir(folder.fn_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] == '.' && std::string(e->d_name) != "." &&
                std::string(e->d_name) != "..")
                hidden.push_back(e->d_name);
        closedir(d);
    }
    EXPECT_TRUE(hidden.empty()) << hidden.front();
    EXPECT_EQ(RecoveryStore::ReadCopy(Path("4242-0badcafe-1.pxm")).caption, "newer");
}

// A recovery folder that stops taking copies is told once in a message box (not at every try),
// and once more when copies are written again.
TEST_F(RecoveryTest, AFolderThatRefusesCopiesIsToldOnceAndAgainWhenItRecovers) {
    frame->SetRecoveryDelay(40);
    PlexaraCanvas* canvas = Canvas();
    canvas->AddRectangle(100, 100, 0);
    // The first copy of this window cannot be written: a folder stands where it would go.
    const wxString blocked = frame->Recovery()->CopyPath(1);
    ASSERT_TRUE(wxMkdir(blocked));
    // The window's own timer writes, fails, and tells; two seconds of it tell only once.
    wxTEST_DIALOG(WaitFor([] { return false; }),
                  ExpectMessage("Recovery copies cannot be written:\n" + blocked +
                                    ": Is a directory\n\nUnsaved work will not survive a "
                                    "crash. Save often.",
                                "Recovery copies", wxOK));
    EXPECT_TRUE(wxDirExists(blocked));

    ASSERT_TRUE(wxRmdir(blocked));
    canvas->AddCircle(400, 300);
    wxTEST_DIALOG(WaitFor([] { return false; }),
                  ExpectMessage("Recovery copies are written again.", "Recovery copies", wxOK));
    frame->Recovery()->Flush();
    EXPECT_EQ(Copies().size(), 1u);
}
