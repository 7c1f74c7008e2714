// What is kept between runs: defaults in the settings file, keys in the secret store (the test
// session's own keyring, or a stand-in), the preferences dialog, and what reaches new models.

#include "support/FrameFixture.h"

#include "dialogs/ParamDlg.h"
#include "commands/CommandIds.h"
#include "services/SettingsManager.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stopwatch.h>

#include <map>
#include <thread>

namespace {

// A secret store in memory; `answers` false plays a store that never answers.
struct FakeSecrets : SecureKeyStore::Backend {
    // Entries are keyed by the target the store passes in; the tests look them up as "PlexaraPro:"
    // followed by the key name, the service name that Manager gives the store.
    std::map<wxString, wxString> stored;
    bool answers = true;
    // Counts every Store and Lookup together, so a test can tell how often the store was asked
    // across a load and several saves.
    int calls = 0;
    bool Store(const wxString& target, const wxString& secret) override {
        ++calls;
        // Thirty seconds is far beyond any timeout the tests set, so a caller that comes back in
        // time has stopped waiting instead of getting an answer.
        if (!answers)
            std::this_thread::sleep_for(std::chrono::seconds(30));
        stored[target] = secret;
        return true;
    }
    std::optional<wxString> Lookup(const wxString& target) override {
        ++calls;
        if (!answers)
            std::this_thread::sleep_for(std::chrono::seconds(30));
        auto found = stored.find(target);
        // A missing target gives an empty string rather than std::nullopt, so an absent key reads
        // the same as one saved empty.
        return found == stored.end() ? wxString() : found->second;
    }
};

// A settings file of its own, removed afterwards.
class SettingsFile {
public:
    // CreateTempFileName makes the file, empty, so a manager built before any Write sees a first
    // start.
    SettingsFile() : path(wxFileName::CreateTempFileName("plexara-settings")) {}
    ~SettingsFile() { wxRemoveFile(path); }
    // Mode "w" truncates, so each Write replaces the whole file instead of appending to it.
    void Write(const char* text) const { wxFFile(path, "w").Write(wxString::FromUTF8(text)); }
    wxString Read() const {
        wxString text;
        wxFFile(path, "r").ReadAll(&text);
        return text;
    }
    // Each call builds a fresh manager over the same path and the same shared fake, so a later
    // load or save sees what an earlier manager left behind.
    std::unique_ptr<SettingsManager> Manager(std::shared_ptr<FakeSecrets> secrets) const {
        return std::make_unique<SettingsManager>(
            std::make_unique<wxFileConfig>("", "", path, "", wxCONFIG_USE_LOCAL_FILE),
            std::make_unique<SecureKeyStore>("PlexaraPro", secrets));
    }
    wxString path;
};

}  // namespace

class SettingsTest : public FrameTest {
protected:
    // Shared, so managers made during the test and at teardown all write into one fake that the
    // test can inspect.
    std::shared_ptr<FakeSecrets> secrets = std::make_shared<FakeSecrets>();
    SettingsFile file;
    void SetUp() override {
        FrameTest::SetUp();
        // Availability is remembered beyond a single call: the unanswering-store test expects the
        // store not to be asked again. Resetting before and after each test keeps one test's
        // verdict out of the next.
        SecureKeyStore::ResetAvailability();
    }
    void TearDown() override {
        // The window saves at its end: into this test's own file and stand-in store.
        if (frame)
            frame->SetSettings(file.Manager(secrets));
        FrameTest::TearDown();
        SecureKeyStore::ResetAvailability();
    }
    // The manager must be set before LoadSettings, which reads from it. Calling this again later
    // plays the next start: values set only in memory give way to what the file holds.
    void UseFile() {
        frame->SetSettings(file.Manager(secrets));
        frame->LoadSettings();
    }
};

TEST_F(SettingsTest, AFirstStartTakesTheDefaultsAndTheFirstSaveWritesThem) {
    UseFile();
    EXPECT_EQ(frame->Preferences().newObjects.fill, wxColour(0, 255, 255));
    EXPECT_EQ(frame->Preferences().newObjects.clusterFill, wxColour(147, 112, 219));
    EXPECT_EQ(frame->Preferences().newObjects.text, *wxBLACK);
    // 2 is the value the rounded radio stands for in the preferences dialog, and 4 the ellipse.
    EXPECT_EQ(frame->Preferences().newObjects.clusterShape, 2);
    EXPECT_EQ(frame->Preferences().lineWidth, 2);
    frame->SaveSettings();
    const wxString text = file.Read();
    // Colours are written by name, not as numbers.
    for (const char* line : {"shapefillcolor=cyan", "clusterfillcolor=medium orchid",
                             "textcolor=black", "clustershape=2", "shapefontsize=12",
                             "clusterfontsize=16", "titlefontsize=18", "numberfontsize=12"})
        EXPECT_TRUE(text.Contains(line)) << line << "\n" << text;
    // Four keys, empty, in the secret store; none in the file.
    EXPECT_EQ(secrets->stored.size(), 4u);
    EXPECT_EQ(secrets->stored["PlexaraPro:gptapikey"], "");
    // Lowercased, so no spelling of the key names may appear in the file.
    EXPECT_FALSE(text.Lower().Contains("apikey"));
}

TEST_F(SettingsTest, HandEditedValuesOutsideTheirRangeReadAsDefaults) {
    file.Write(
        "shapefillcolor=rgb(10, 20, 30)\nclusterfillcolor=#0A141E\ntextcolor=not a colour\n"
        "clustershape=9\nshapefontsize=-5\nclusterfontsize=100000\ntitlefontsize=0\n"
        "numberfontsize=abc\nlinewidth=0\n");
    UseFile();
    // Both the rgb(...) form and the hex form are read; #0A141E is the same 10, 20, 30.
    EXPECT_EQ(frame->Preferences().newObjects.fill, wxColour(10, 20, 30));
    EXPECT_EQ(frame->Preferences().newObjects.clusterFill, wxColour(10, 20, 30));
    EXPECT_EQ(frame->Preferences().newObjects.text, *wxBLACK);
    // Values out of range or unreadable fall back to the built-in default: 9 gives shape 2, -5 and
    // "abc" give 12, 100000 gives 16.
    EXPECT_EQ(frame->Preferences().newObjects.clusterShape, 2);
    EXPECT_EQ(frame->Preferences().newObjects.fontSize, 12);
    EXPECT_EQ(frame->Preferences().newObjects.clusterFontSize, 16);
    EXPECT_EQ(frame->Preferences().newObjects.titleFontSize, 0) << "0 is what the controls allow";
    EXPECT_EQ(frame->Preferences().newObjects.numberFontSize, 12);
    // A line width of 0 is refused, while a title font size of 0 is kept, so each field has its
    // own range.
    EXPECT_EQ(frame->Preferences().lineWidth, 2);
    frame->SaveSettings();
    // The hex written by hand comes back in the rgb(...) form.
    EXPECT_TRUE(file.Read().Contains("clusterfillcolor=rgb(10, 20, 30)"));
}

TEST_F(SettingsTest, KeysComeFromTheSecretStoreOrAnOlderInstallationsEntry) {
    file.Write("[API]\nclaudeapikey=legacy-claude\ngptapikey=legacy-gpt\n");
    secrets->stored["PlexaraPro:gptapikey"] = "stored-gpt";
    UseFile();
    // The store's value wins over the file's.
    EXPECT_EQ(frame->ApiKey(0), "stored-gpt");
    // The store has no claude entry, and the fake's empty answer makes the loader fall back to the
    // old file entry.
    EXPECT_EQ(frame->ApiKey(1), "legacy-claude");
    frame->SaveSettings();
    // Saving moves the old entry's value into the store.
    EXPECT_EQ(secrets->stored["PlexaraPro:claudeapikey"], "legacy-claude");
    // The old entry stays as it was; nothing new is written beside it.
    const wxString text = file.Read();
    EXPECT_TRUE(text.Contains("claudeapikey=legacy-claude"));
    EXPECT_FALSE(text.Contains("stored-gpt"));
}

TEST_F(SettingsTest, AStoreThatDoesNotAnswerCostsAFewSecondsOnceAndIsSaidOnce) {
    secrets->answers = false;
    // Kept so the shared static timeout can be restored for later tests.
    const auto saved = SecureKeyStore::timeout;
    SecureKeyStore::timeout = std::chrono::milliseconds(300);
    wxStopWatch watch;
    UseFile();
    // After the timeout, the key reads as empty.
    EXPECT_TRUE(frame->ApiKey(0).empty());
    frame->SetApiKey(0, "sk-secret-value");
    // Capturing starts after the load, so only what the two saves log is counted.
    LogCapture log;
    frame->SaveSettings();
    frame->SaveSettings();
    // One wait for the first question; the store is not asked again this run.
    EXPECT_LT(watch.Time(), 2000);
    EXPECT_EQ(secrets->calls, 1);
    int told = 0;
    for (const auto& line : log.lines) {
        told += line.first == wxLOG_Error;
        EXPECT_FALSE(line.second.Contains("sk-secret-value"));
    }
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(file.Read().Contains("sk-secret-value"));
    SecureKeyStore::timeout = saved;
    // Cleared so the save made at teardown has no secret value to write.
    frame->SetApiKey(0, wxString());
}

TEST(SecretService, AKeyStoredInTheSessionKeyringLoadsBack) {
    SecureKeyStore::ResetAvailability();
    // A service name of its own keeps the test off the application's real entries.
    SecureKeyStore store("PlexaraProTest");
    const wxString key =
        wxString::FromUTF8("sk-test-\xC3\xA9-") + wxString::Format("%ld", wxGetUTCTime());
    // The test skips only when the save failed and the store says it is unavailable. A failed save
    // on an available store goes on and fails the check below.
    if (!store.SaveKey("gptapikey", key) && !store.Available())
        GTEST_SKIP() << "no Secret Service in this session";
    EXPECT_EQ(store.LoadKey("gptapikey"), key);
    // Saving an empty value succeeds and reads back empty; this is how a key is cleared.
    EXPECT_TRUE(store.SaveKey("gptapikey", ""));
    EXPECT_EQ(store.LoadKey("gptapikey"), "");
    EXPECT_EQ(store.LoadKey("nosuchkey"), "");
}

namespace {

using Preferences = Confirm<ParamDlg>;

}  // namespace

TEST_F(SettingsTest, PreferencesChangeTheDefaultsOnlyOnOk) {
    UseFile();
    const wxString before = file.Read();
    // ID_PARAMETERS and wxID_PREFERENCES both open the same dialog.
    wxTEST_DIALOG(RunCommand(ID_PARAMETERS),
                  Preferences([](ParamDlg* d) { d->shapeSpin->SetValue(40); }, wxID_CANCEL));
    EXPECT_EQ(frame->Preferences().newObjects.fontSize, 12);
    EXPECT_EQ(file.Read(), before) << "Cancel writes nothing";

    wxTEST_DIALOG(RunCommand(wxID_PREFERENCES), Preferences([](ParamDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Default parameters");
                      EXPECT_EQ(d->shapePicker->GetColour(), wxColour(0, 255, 255));
                      EXPECT_TRUE(d->roundedRadio->GetValue());
                      // The labels are compared with their trailing spaces.
                      EXPECT_EQ(d->rectangleRadio->GetLabel(), "Rectangle        ");
                      EXPECT_EQ(d->ellipseRadio->GetLabel(), "Ellipse          ");
                      EXPECT_EQ(d->titleSpin->GetValue(), 18);
                      d->shapePicker->SetColour(wxColour(250, 240, 10));
                      d->ellipseRadio->SetValue(true);
                      // A font size of 0 is accepted from the dialog, as from the file.
                      d->shapeSpin->SetValue(0);
                      d->titleSpin->SetValue(30);
                  }));
    EXPECT_EQ(frame->Preferences().newObjects.fill, wxColour(250, 240, 10));
    EXPECT_EQ(frame->Preferences().newObjects.clusterShape, 4);
    EXPECT_EQ(frame->Preferences().newObjects.fontSize, 0);
    // OK writes the file at once, without waiting for a save at exit.
    EXPECT_TRUE(file.Read().Contains("clustershape=4"));
    // The model shown takes the sizes; a new one takes everything.
    EXPECT_EQ(Canvas()->NewObjects().titleFontSize, 30);
    // The fill colour of the shown model is unchanged.
    EXPECT_NE(Canvas()->NewObjects().fill, wxColour(250, 240, 10));
    RunCommand(ID_NEW);
    EXPECT_EQ(Canvas()->NewObjects().fill, wxColour(250, 240, 10));
    EXPECT_EQ(Canvas()->AddHexagon(100, 100)->fillColor, wxColour(250, 240, 10));
}

TEST_F(SettingsTest, EveryDefaultComesBackAsItWasChosenOrLeftAlone) {
    // A first start, its exit, and the next start: the built-in cluster colour is the one
    // drawn, named and read back.
    UseFile();
    frame->SaveSettings();
    EXPECT_TRUE(file.Read().Contains("clusterfillcolor=medium orchid"));
    // Set only in memory, so the reload below must bring back the saved value.
    frame->SetClusterFillColour(*wxBLACK);
    UseFile();
    EXPECT_EQ(frame->Preferences().newObjects.clusterFill, wxColour(147, 112, 219));
    // A cluster built without a canvas still takes its defaults from the preferences.
    Cluster loose(wxPoint(0, 0), 2);
    loose.SetDefaults();
    EXPECT_EQ(loose.fillColor, frame->Preferences().newObjects.clusterFill)
        << "a cluster without a canvas too";

    // OK on the preferences without touching anything changes nothing.
    const wxString before = file.Read();
    // A null callback answers OK without changing any control.
    wxTEST_DIALOG(RunCommand(wxID_PREFERENCES), Preferences(nullptr));
    EXPECT_EQ(frame->Preferences().newObjects.clusterFill, wxColour(147, 112, 219));
    EXPECT_EQ(frame->Preferences().line, *wxBLACK);
    RunCommand(ID_NEW);
    EXPECT_EQ(Canvas()->NewObjects().clusterFill, wxColour(147, 112, 219));

    // The line colour chosen is kept for the next start, like the other defaults.
    wxTEST_DIALOG(RunCommand(wxID_PREFERENCES), Preferences([](ParamDlg* d) {
                      d->linePicker->SetColour(wxColour(10, 200, 30));
                      EXPECT_EQ(d->wheelCheck->GetLabel(),
                                "The mouse wheel scrolls (Ctrl+wheel zooms)");
                      EXPECT_FALSE(d->wheelCheck->GetValue());
                      d->wheelCheck->SetValue(true);
                  }));
    EXPECT_EQ(frame->Preferences().line, wxColour(10, 200, 30));
    // Both are overwritten in memory so the reload can show that the saved values return.
    frame->SetLineColour(*wxBLACK);
    frame->SetWheelScrolls(false);
    UseFile();
    EXPECT_EQ(frame->Preferences().line, wxColour(10, 200, 30));
    EXPECT_TRUE(frame->WheelScrolls());
    // No undo depth is in the file, so the built-in value holds.
    EXPECT_EQ(frame->undoDepth, 100) << "the built-in undo depth";
}

TEST_F(SettingsTest, AModelsClusterShapeIsThatModelsOnly) {
    UseFile();
    ASSERT_EQ(frame->Preferences().newObjects.clusterShape, 2);
    // A model whose clusters are ellipses.
    PlexaraCanvas* maker = Canvas();
    // Set on the model only; the preference below stays 2.
    maker->GetModel().SetClusterShape(4);
    maker->AddHexagon(200, 200);
    const wxString path = wxFileName::CreateTempFileName("plexara-shape") + ".pxm";
    ASSERT_TRUE(maker->SaveModel(path));
    maker->SetModified(false);

    PlexaraCanvas* opened = frame->OpenFile(path);
    // Removing the file right after opening checks that the model was read in full.
    wxRemoveFile(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetModel().NewObjects().clusterShape, 4);
    EXPECT_EQ(frame->Preferences().newObjects.clusterShape, 2)
        << "the preference is not the model's";
    frame->SaveSettings();
    EXPECT_TRUE(file.Read().Contains("clustershape=2"));
    // A new model takes the preference, not the shape of the last model opened.
    RunCommand(ID_NEW);
    EXPECT_EQ(Canvas()->GetModel().NewObjects().clusterShape, 2);

    // The opened model makes its clusters as its file says.
    frame->notebook->SetSelection(frame->notebook->GetPageIndex(opened));
    opened->SelectLast(opened->Shapes().front());
    wxTEST_DIALOG(RunCommand(ID_CLUSTER), AnswerTitle("Ellipse"));
    ASSERT_EQ(opened->Clusters().size(), 1u);
    // The new cluster takes the shape the model's file gave it.
    EXPECT_EQ(opened->Clusters().front()->style, 4);
}
