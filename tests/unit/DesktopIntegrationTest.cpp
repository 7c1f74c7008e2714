// The ".pxm" association written into a temporary XDG_DATA_HOME, read back by the desktop's own
// tools: desktop-file-validate, xdg-mime, and GLib's launcher for the awkward program paths.

#include "services/DesktopIntegration.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadBytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const wxString& path, const std::string& bytes) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

// The desktop tools the association is checked with; scripts/deps.sh installs them.
bool HaveTool(const wxString& tool) {
    wxPathList paths;
    paths.AddEnvList("PATH");
    return !paths.FindAbsoluteValidPath(tool).empty();
}

class DesktopIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.IsOk());
        dataHome = root + "/data";
        configHome = root + "/config";
        previousRunner = DesktopIntegration::runner;
        // The database updates run to their end here, so the tools below see their result.
        DesktopIntegration::runner = [this](const wxArrayString& command) {
            commands.push_back(command);
            wxArrayString out, err;
            wxExecute(QuoteAll(command), out, err, wxEXEC_NOEVENTS);
        };
    }
    void TearDown() override {
        DesktopIntegration::runner = previousRunner;
    }

    static wxString QuoteAll(const wxArrayString& command) {
        wxString line;
        for (const wxString& part : command)
            line += (line.empty() ? "\"" : " \"") + part + "\"";
        return line;
    }

    // Runs a command line of the desktop's tools in the temporary desktop; its output lines.
    wxArrayString Desktop(const wxString& command, long* code = nullptr,
                          const wxString& desktop = "") {
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env["XDG_DATA_HOME"] = dataHome;
        env.env["XDG_CONFIG_HOME"] = configHome;
        env.env["XDG_DATA_DIRS"] = "/usr/share";
        env.env["HOME"] = root;
        env.env.erase("XDG_CURRENT_DESKTOP");
        if (!desktop.empty())
            env.env["XDG_CURRENT_DESKTOP"] = desktop;
        wxArrayString out, err;
        const long result = wxExecute(command, out, err, wxEXEC_NOEVENTS, &env);
        if (code)
            *code = result;
        for (const wxString& line : err)
            out.Add("stderr: " + line);
        return out;
    }

    // A stand-in for the program that writes the arguments it was given next to itself.
    wxString FakeProgram(const wxString& folder) {
        const wxString path = folder + "/plexarapro";
        WriteBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
        chmod(path.fn_str(), 0755);
        return path;
    }

    ScratchFolder scratch{"desktop"};
    const wxString root = scratch.path;
    wxString dataHome, configHome;
    std::vector<wxArrayString> commands;
    std::function<void(const wxArrayString&)> previousRunner;
};

TEST(DesktopExecArgument, QuotesByTheDesktopEntryRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/plexarapro", "/usr/bin/plexarapro"},
        {"/opt/my apps/plexarapro", "\"/opt/my apps/plexarapro\""},
        {"/opt/$HOME/plexarapro", "\"/opt/\\\\$HOME/plexarapro\""},
        {"/opt/\"q\"/p", "\"/opt/\\\\\"q\\\\\"/p\""},
        {"/opt/back\\slash/p", "\"/opt/back\\\\\\\\slash/p\""},
        {"/opt/`cmd`/p", "\"/opt/\\\\`cmd\\\\`/p\""},
        {"/opt/100%/p", "/opt/100%%/p"},
        {"/opt/a;b/p", "\"/opt/a;b/p\""},
        {"/opt/new\nline/p", "\"/opt/new\\nline/p\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopIntegration::ExecArgument(wxString::FromUTF8(c.first)),
                  wxString::FromUTF8(c.second))
            << c.first;
}

TEST_F(DesktopIntegrationTest, WritesTwoFilesAndTouchesNothingElse) {
    // Another program's entry and the person's own choices must come through untouched.
    const wxString other = dataHome + "/applications/other.desktop";
    const wxString choices = configHome + "/mimeapps.list";
    const wxString localChoices = dataHome + "/applications/mimeapps.list";
    const std::string otherBytes =
        "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
        "MimeType=application/x-plexara-model;\n";
    const std::string choicesBytes =
        "[Default Applications]\napplication/x-plexara-model=other.desktop\n";
    WriteBytes(other, otherBytes);
    WriteBytes(choices, choicesBytes);
    WriteBytes(localChoices, choicesBytes);

    const wxString program = root + "/bin/plexarapro";
    ASSERT_TRUE(DesktopIntegration::Register(program, dataHome));
    const wxString entry = DesktopIntegration::DesktopEntryPath(dataHome);
    const wxString package = DesktopIntegration::MimePackagePath(dataHome);
    EXPECT_EQ(entry, dataHome + "/applications/plexarapro.desktop");
    EXPECT_EQ(package, dataHome + "/mime/packages/plexarapro.xml");
    const std::string entryBytes = ReadBytes(entry);
    EXPECT_NE(entryBytes.find("\nExec=" + program.utf8_string() + " %f\n"), std::string::npos);
    EXPECT_NE(entryBytes.find("\nMimeType=application/x-plexara-model;\n"), std::string::npos);
    // The package the installation ships is the very one written per user.
    EXPECT_EQ(ReadBytes(package),
              ReadBytes(PLEXARA_FIXTURES "/../../resources/desktop/plexarapro.xml"));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_TRUE(commands[0][0].EndsWith("/update-mime-database"));
    EXPECT_EQ(commands[0][1], dataHome + "/mime");
    EXPECT_TRUE(commands[1][0].EndsWith("/update-desktop-database"));
    EXPECT_EQ(commands[1][1], dataHome + "/applications");

    ASSERT_TRUE(HaveTool("desktop-file-validate")) << "run scripts/deps.sh";
    long code = -1;
    const wxArrayString problems = Desktop("desktop-file-validate \"" + entry + "\"", &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(problems.empty()) << problems[0];

    // A second start leaves both files byte-identical and runs no database update again.
    struct stat before {};
    stat(entry.fn_str(), &before);
    const std::string packageBytes = ReadBytes(package);
    commands.clear();
    ASSERT_TRUE(DesktopIntegration::Register(program, dataHome));
    struct stat after {};
    stat(entry.fn_str(), &after);
    EXPECT_EQ(ReadBytes(entry), entryBytes);
    EXPECT_EQ(ReadBytes(package), packageBytes);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_TRUE(commands.empty());

    // A program that moved is found again at its next start.
    ASSERT_TRUE(DesktopIntegration::Register(root + "/moved/plexarapro", dataHome));
    EXPECT_NE(ReadBytes(entry).find("\nExec=" + root.utf8_string() + "/moved/plexarapro %f\n"),
              std::string::npos);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0][0].EndsWith("/update-desktop-database"));

    EXPECT_EQ(ReadBytes(other), otherBytes);
    EXPECT_EQ(ReadBytes(choices), choicesBytes);
    EXPECT_EQ(ReadBytes(localChoices), choicesBytes);
}

TEST_F(DesktopIntegrationTest, DesktopMapsModelFilesToTheProgram) {
    for (const char* tool :
         {"xdg-mime", "xdg-open", "mimetype", "update-mime-database", "update-desktop-database"})
        ASSERT_TRUE(HaveTool(tool)) << tool << " is missing: run scripts/deps.sh";
    const wxString program = FakeProgram(root + "/bin");
    ASSERT_TRUE(DesktopIntegration::Register(program, dataHome));

    EXPECT_EQ(Desktop("xdg-mime query default application/x-plexara-model"),
              wxArrayString(1, wxString("plexarapro.desktop")));
    const wxString model = root + "/ideas.pxm";
    WriteBytes(model, "<?xml version=\"1.0\"?><PlexaraModel/>\n");
    EXPECT_EQ(Desktop("xdg-mime query filetype \"" + model + "\""),
              wxArrayString(1, wxString("application/x-plexara-model")));

    // xdg-open without a desktop environment runs the entry's Exec itself.
    long code = -1;
    Desktop("xdg-open \"" + model + "\"", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(root + "/bin/arguments"), model.utf8_string() + "\n");
}

// Program paths with blanks, "$", quotes and backslashes still open the file: GLib, which every
// GTK file manager launches with, reads the entry back. (A "%" in the path is written "%%" as the
// rules say, but GLib looks for the program before undoing it, so it is left out here.)
TEST_F(DesktopIntegrationTest, AwkwardProgramPathsStillOpenTheFile) {
    ASSERT_TRUE(HaveTool("gio")) << "run scripts/deps.sh";
    const wxString model = root + "/my ideas.pxm";
    WriteBytes(model, "<PlexaraModel/>\n");
    for (const char* folder : {"/with blanks", "/dollar $HOME and `x`", "/quote \" and back\\slash",
                               "/semi;colon (x)"}) {
        SCOPED_TRACE(folder);
        const wxString bin = root + wxString::FromUTF8(folder);
        const wxString program = FakeProgram(bin);
        ASSERT_TRUE(DesktopIntegration::Register(program, dataHome));
        const wxString entry = DesktopIntegration::DesktopEntryPath(dataHome);
        long code = -1;
        const wxArrayString out = Desktop("gio launch \"" + entry + "\" \"" + model + "\"", &code);
        EXPECT_EQ(code, 0) << (out.empty() ? "" : out[0]);
        // gio starts the program and returns: wait for it to write.
        const wxString written = bin + "/arguments";
        for (int i = 0; i < 500 && !wxFileExists(written); ++i)
            wxMilliSleep(10);
        wxMilliSleep(20);
        EXPECT_EQ(ReadBytes(written), model.utf8_string() + "\n");
    }
}

TEST_F(DesktopIntegrationTest, UnwritableFolderIsReported) {
    // "applications" taken by a plain file: the entry cannot be written.
    WriteBytes(dataHome + "/applications", "not a folder");
    wxString error;
    EXPECT_FALSE(DesktopIntegration::Register(root + "/bin/plexarapro", dataHome, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(dataHome + "/applications"), "not a folder");
}

TEST(DesktopDataHome, FollowsXdgDataHomeWhenAbsolute) {
    wxString saved;
    const bool had = wxGetEnv("XDG_DATA_HOME", &saved);
    wxSetEnv("XDG_DATA_HOME", "/tmp/somewhere");
    EXPECT_EQ(DesktopIntegration::DataHome(), "/tmp/somewhere");
    for (const char* ignored : {"", "relative/path"}) {
        wxSetEnv("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DesktopIntegration::DataHome(), wxGetHomeDir() + "/.local/share");
    }
    if (had)
        wxSetEnv("XDG_DATA_HOME", saved);
    else
        wxUnsetEnv("XDG_DATA_HOME");
}

}  // namespace
