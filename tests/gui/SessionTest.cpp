// What outlives a run besides the defaults: the recent files (kept in the settings file, a gone
// file dropped with a word), the models of the last session reopened at start-up when asked,
// and the undo depth chosen in the preferences.

#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "dialogs/ParamDlg.h"
#include "commands/CommandIds.h"
#include "services/SettingsManager.h"
#include "model/Shape.h"

#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>

#include <map>

namespace {

// A secret store in memory, so that saving the settings never waits on the desktop's.
struct MemorySecrets : SecureKeyStore::Backend {
    std::map<wxString, wxString> stored;
    bool Store(const wxString& target, const wxString& secret) override {
        stored[target] = secret;
        return true;
    }
    std::optional<wxString> Lookup(const wxString& target) override {
        auto found = stored.find(target);
        return found == stored.end() ? wxString() : found->second;
    }
};

// A folder of model files and a settings file of the test's own, removed afterwards.
class Place : public ScratchFolder {
public:
    // A model file holding one shape with `text`.
    wxString Model(const wxString& name, const wxString& text) const {
        wxFrame window(nullptr, wxID_ANY, "writer");
        PlexaraCanvas* canvas = new PlexaraCanvas(&window);
        canvas->ApplyDefaults();
        canvas->AddRectangle(100, 100, 0)->text = text;
        const wxString path = File(name);
        EXPECT_TRUE(canvas->SaveModel(path));
        return path;
    }
    std::unique_ptr<SettingsManager> Settings() const {
        return std::make_unique<SettingsManager>(
            std::make_unique<wxFileConfig>("", "", File("settings"), "", wxCONFIG_USE_LOCAL_FILE),
            std::make_unique<SecureKeyStore>("PlexaraPro", secrets));
    }
    wxString SettingsText() const {
        wxString text;
        wxFFile(File("settings"), "r").ReadAll(&text);
        return text;
    }
    void WriteSettings(const char* text) const {
        wxFFile(File("settings"), "w").Write(wxString::FromUTF8(text));
    }

    std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
};

// The labels of the recent files' menu.
std::vector<wxString> RecentLabels(PlexaraFrame* frame) {
    std::vector<wxString> labels;
    for (const wxMenuItem* item : frame->recentMenu->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    return labels;
}

}  // namespace

class SessionTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        UseSettings(frame);
    }
    void TearDown() override {
        Drop(second);
        FrameTest::TearDown();
    }
    void UseSettings(PlexaraFrame* f) {
        f->SetSettings(place.Settings());
        f->LoadSettings();
    }
    // Another main window, as the next start builds it, on the same settings file.
    PlexaraFrame* NextStart() {
        second = new PlexaraFrame();
        UseSettings(second);
        return second;
    }
    void Drop(PlexaraFrame*& f) {
        if (!f)
            return;
        for (size_t i = 0; i < f->notebook->GetPageCount(); ++i)
            if (auto* c = dynamic_cast<PlexaraCanvas*>(f->notebook->GetPage(i)))
                c->SetModified(false);
        delete f;
        f = nullptr;
    }
    std::vector<wxString> CaptionsOf(PlexaraFrame* f) const {
        std::vector<wxString> captions;
        for (size_t i = 0; i < f->notebook->GetPageCount(); ++i)
            captions.push_back(f->notebook->GetPageText(i));
        return captions;
    }

    Place place;
    PlexaraFrame* second = nullptr;
};

TEST_F(SessionTest, RecentFilesAreOpenedAndSavedOnesNewestFirstAndSurviveARestart) {
    EXPECT_TRUE(frame->recentMenu->GetMenuItems().empty());
    const wxString a = place.Model("alpha.pxm", "a"), b = place.Model("beta.pxm", "b");
    const wxString c = place.File("gamma.pxm");
    frame->OpenFile(a);
    frame->OpenFile(b);
    // A model saved under a new name joins the list too.
    RunCommand(ID_NEW);
    Canvas()->AddRectangle(300, 300, 0);
    wxTEST_DIALOG(RunCommand(ID_SAVE_AS), ExpectFile(c));
    ASSERT_TRUE(wxFileExists(c));
    // Saving a model again puts it back on top.
    frame->notebook->SetSelection(frame->notebook->GetPageIndex(Page(1)));
    ASSERT_EQ(Canvas()->FileName(), a);
    Canvas()->AddRectangle(600, 600, 0);
    RunCommand(ID_SAVE);
    // A file that cannot be read is no recent model.
    wxFFile(place.File("broken.pxm"), "w").Write("not a model");
    wxTEST_DIALOG(frame->OpenFile(place.File("broken.pxm")),
                  wxExpectModal<wxMessageDialog>(wxID_OK));

    ASSERT_EQ(frame->fileHistory->GetCount(), 3u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), a);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(1), c);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(2), b);
    const std::vector<wxString> labels = RecentLabels(frame);
    ASSERT_EQ(labels.size(), 3u);
    // Numbered, with the whole path: two models of one name in two folders stay apart.
    EXPECT_EQ(labels[0], "1 " + a);
    EXPECT_EQ(labels[2], "3 " + b);

    // Kept at once, and read back by the next start.
    EXPECT_TRUE(place.SettingsText().Contains("file1=" + a)) << place.SettingsText();
    PlexaraFrame* next = NextStart();
    ASSERT_EQ(next->fileHistory->GetCount(), 3u);
    EXPECT_EQ(next->fileHistory->GetHistoryFile(1), c);
    EXPECT_EQ(RecentLabels(next), labels);

    // Choosing one opens it, and it comes to the top.
    const size_t pages = next->notebook->GetPageCount();
    wxCommandEvent choose(wxEVT_MENU, ID_RECENT_FIRST + 2);
    next->ProcessWindowEvent(choose);
    ASSERT_EQ(next->notebook->GetPageCount(), pages + 1);
    EXPECT_EQ(next->SelectedCanvas()->FileName(), b);
    EXPECT_EQ(next->SelectedCanvas()->Shapes().front()->text, "b");
    EXPECT_EQ(next->fileHistory->GetHistoryFile(0), b);
}

TEST_F(SessionTest, AGoneRecentFileLeavesTheListWithAWord) {
    const wxString a = place.Model("alpha.pxm", "a"), b = place.Model("beta.pxm", "b");
    frame->OpenFile(a);
    frame->OpenFile(b);
    ASSERT_TRUE(wxRemoveFile(a));
    const size_t pages = PageCount();
    wxTEST_DIALOG(
        frame->OpenRecentFile(1),
        ExpectMessage(a + " no longer exists.\nIt has been removed from the recent files.",
                      "Open recent", wxOK));
    EXPECT_EQ(PageCount(), pages);
    ASSERT_EQ(frame->fileHistory->GetCount(), 1u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), b);
    EXPECT_EQ(RecentLabels(frame).size(), 1u);
    // The next start does not see it either.
    EXPECT_EQ(NextStart()->fileHistory->GetCount(), 1u);
}

TEST_F(SessionTest, TheListHoldsTheLastTenAndNoFileTwice) {
    std::vector<wxString> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(place.Model(wxString::Format("m%d.pxm", i), "x"));
    for (const wxString& f : files)
        frame->AddToRecentFiles(f);
    frame->AddToRecentFiles(files[5]);
    ASSERT_EQ(frame->fileHistory->GetCount(), 10u);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), files[5]);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(1), files[11]);
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(9), files[2]);
    EXPECT_EQ(RecentLabels(frame).size(), 10u);
}

TEST_F(SessionTest, TheLastSessionComesBackOnlyWhenAskedAndWithoutGoneFiles) {
    const wxString a = place.Model("alpha.pxm", "a"), b = place.Model("beta.pxm", "b"),
                   c = place.Model("gamma.pxm", "c");
    frame->OpenFile(a);
    frame->OpenFile(b);
    frame->OpenFile(c);
    RunCommand(ID_NEW);  // a model without a file is no part of the session
    EXPECT_FALSE(frame->reopenSession) << "off unless chosen";
    frame->SaveSettings();
    EXPECT_EQ(frame->LastSession(), (std::vector<wxString>{a, b, c}));

    // Off: a start shows its one new model.
    PlexaraFrame* next = NextStart();
    next->ReopenLastSession();
    EXPECT_EQ(CaptionsOf(next).size(), 1u);
    Drop(second);

    // Chosen in the preferences, kept in the settings file.
    wxTEST_DIALOG(RunCommand(wxID_PREFERENCES), Confirm<ParamDlg>([](ParamDlg* d) {
                      EXPECT_FALSE(d->reopenCheck->GetValue());
                      d->reopenCheck->SetValue(true);
                  }));
    EXPECT_TRUE(frame->reopenSession);
    EXPECT_TRUE(place.SettingsText().Contains("reopensession=1"));

    ASSERT_TRUE(wxRemoveFile(b));
    next = NextStart();
    EXPECT_TRUE(next->reopenSession);
    {
        LogCapture quiet;
        next->ReopenLastSession();
    }
    // The start's empty model gives way; the gone file is skipped; the first one shows.
    EXPECT_EQ(CaptionsOf(next), (std::vector<wxString>{"alpha", "gamma"}));
    EXPECT_EQ(next->SelectedCanvas()->FileName(), a);
    EXPECT_EQ(next->SelectedCanvas()->Shapes().front()->text, "a");
}

TEST_F(SessionTest, UndoDepthIsASettingForEveryModel) {
    struct Case {
        const char* file;
        int depth;
    };
    const Case cases[] = {
        {"", 100},
        {"undodepth=1\n", 1},
        {"undodepth=500\n", 500},
        {"undodepth=0\n", 100},
        {"undodepth=501\n", 100},
        {"undodepth=-3\n", 100},
        {"undodepth=many\n", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        place.WriteSettings(c.file);
        UseSettings(frame);
        EXPECT_EQ(frame->undoDepth, c.depth);
        EXPECT_EQ(Canvas()->UndoDepth(), static_cast<size_t>(c.depth));
    }

    RunCommand(ID_NEW);
    wxTEST_DIALOG(RunCommand(ID_PARAMETERS), Confirm<ParamDlg>([](ParamDlg* d) {
                      EXPECT_EQ(d->undoSpin->GetValue(), 100);
                      EXPECT_EQ(d->undoSpin->GetMin(), 1);
                      EXPECT_EQ(d->undoSpin->GetMax(), 500);
                      d->undoSpin->SetValue(40);
                  }));
    EXPECT_EQ(frame->undoDepth, 40);
    // Every open model, and every new one.
    for (size_t i = 0; i < PageCount(); ++i)
        EXPECT_EQ(Page(i)->UndoDepth(), 40u) << i;
    RunCommand(ID_NEW);
    EXPECT_EQ(Canvas()->UndoDepth(), 40u);
    EXPECT_TRUE(place.SettingsText().Contains("undodepth=40"));
    EXPECT_EQ(NextStart()->undoDepth, 40);
    EXPECT_EQ(second->SelectedCanvas()->UndoDepth(), 40u) << "the first model of a start too";

    // The depth is what undo reaches back to.
    PlexaraCanvas* canvas = Canvas();
    for (int i = 0; i < 30; ++i)
        canvas->AddRectangle(100 + 250 * (i % 10), 100 + 250 * (i / 10), 0);
    for (int i = 0; i < 30; ++i)
        canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty()) << "thirty steps back at depth 40";
}
