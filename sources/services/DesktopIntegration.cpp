/*
 * Installs the model file type for the current user on a freedesktop desktop. Text builders make
 * the desktop entry and the shared-mime-info package, and path helpers place them under a data
 * folder. Register writes the package and then the entry, each only when its content differs, and
 * then runs the database update tools through the replaceable `runner`. ExecArgument turns the
 * program path into a value that survives the three layers of decoding a launcher applies to Exec.
 */
#include "services/DesktopIntegration.h"

#include "services/SafeFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace DesktopIntegration {

const char* const mimeType = "application/x-plexara-model";

// Each command element becomes one argv entry with a null terminator, so no shell interprets it,
// and wxEXEC_ASYNC returns without waiting.
std::function<void(const wxArrayString&)> runner = [](const wxArrayString& command) {
    std::vector<const wchar_t*> argv;
    for (const wxString& part : command)
        argv.push_back(part.wc_str());
    argv.push_back(nullptr);
    wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
};

wxString DataHome() {
    wxString home;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (wxGetEnv("XDG_DATA_HOME", &home) && home.StartsWith("/"))
        return home;
    return wxGetHomeDir() + "/.local/share";
}

wxString ExecArgument(const wxString& path) {
    // A plain path stays bare: some launchers (xdg-open without a desktop environment) take the
    // first word of Exec as it stands and cannot read quotes at all.
    const wxString reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    // An empty path is never plain, so it becomes the quoted empty argument "" rather than
    // nothing.
    bool plain = !path.empty();
    for (wxUniChar c : path)
        if (c < 0x20 || c == 0x7f || reserved.Find(c) != wxNOT_FOUND)
            plain = false;
    wxString quoted;
    if (plain) {
        quoted = path;
    } else {
        // Inside double quotes only these four keep a meaning and need a backslash.
        quoted = "\"";
        // For example, /x/a$b becomes "/x/a\$b" here, and the string escaping below doubles that
        // backslash, giving "/x/a\\$b".
        for (wxUniChar c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    // "%" starts a field code, even inside quotes.
    quoted.Replace("%", "%%");
    // The Exec value is a string value too, whose escapes are undone before the quotes are read.
    wxString value;
    for (wxUniChar c : quoted) {
        switch (c.GetValue()) {
            case '\\': value += "\\\\"; break;
            case '\n': value += "\\n"; break;
            case '\t': value += "\\t"; break;
            case '\r': value += "\\r"; break;
            default: value += c;
        }
    }
    return value;
}

wxString DesktopEntryText(const wxString& programPath) {
    // The trailing %f asks the launcher for one local file name per start.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=PlexaraPro\n"
           "GenericName=Idea map editor\n"
           "Comment=Create and edit idea maps\n"
           "Exec=" +
           ExecArgument(programPath) +
           " %f\n"
           "Icon=plexarapro\n"
           "Terminal=false\n"
           "StartupNotify=true\n"
           "Categories=Office;\n"
           "MimeType=" +
           wxString(mimeType) + ";\n";
}

wxString MimePackageText() {
    // The launcher can recognise a model either by the *.pxm glob or by its root element, and
    // sub-class-of makes the type a kind of XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           wxString(mimeType) +
           "\">\n"
           "    <comment>Plexara Model</comment>\n"
           "    <sub-class-of type=\"application/xml\"/>\n"
           "    <glob pattern=\"*.pxm\"/>\n"
           "    <root-XML namespaceURI=\"\" localName=\"PlexaraModel\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

wxString DesktopEntryPath(const wxString& dataHome) {
    return dataHome + "/applications/plexarapro.desktop";
}

wxString MimePackagePath(const wxString& dataHome) {
    return dataHome + "/mime/packages/plexarapro.xml";
}

namespace {

// Writes `text` to `path` unless it already holds exactly that. `changed` tells whether it wrote.
bool WriteIfDifferent(const wxString& path, const wxString& text, bool& changed, wxString* error) {
    changed = false;
    // The text is compared as UTF-8 bytes because those are exactly the bytes that would be
    // written.
    const std::string bytes = text.utf8_string();
    {
        // A missing or unreadable file simply falls through to writing.
        std::ifstream in(path.fn_str(), std::ios::binary);
        if (in) {
            const std::string current{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
            if (current == bytes)
                return true;
        }
    }
    const wxString folder = wxFileName(path).GetPath();
    wxLogNull quiet;  // the failure is told by the caller, once
    // wxPATH_MKDIR_FULL also creates any missing parent folders, such as mime/packages under a new
    // data home.
    if (!wxFileName::DirExists(folder) &&
        !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        if (error)
            *error = "cannot create the folder " + folder;
        return false;
    }
    // When this fails, `changed` stays false and any error text comes from SafeFile::Write.
    if (!SafeFile::Write(path, bytes.data(), bytes.size(), error))
        return false;
    changed = true;
    return true;
}

// Starts `tool` on `folder` when the tool is installed.
void Refresh(const wxString& tool, const wxString& folder) {
    wxPathList paths;
    // The tool is looked up on PATH; a missing tool is skipped silently and is not an error.
    paths.AddEnvList("PATH");
    const wxString program = paths.FindAbsoluteValidPath(tool);
    if (program.empty() || !runner)
        return;
    wxArrayString command;
    command.Add(program);
    command.Add(folder);
    runner(command);
}

}  // namespace

bool Register(const wxString& programPath, const wxString& dataHome, wxString* error) {
    bool mimeChanged = false, entryChanged = false;
    // Because of &&, a failed MIME package stops the desktop entry from being written.
    const bool ok =
        WriteIfDifferent(MimePackagePath(dataHome), MimePackageText(), mimeChanged, error) &&
        WriteIfDifferent(DesktopEntryPath(dataHome), DesktopEntryText(programPath), entryChanged,
                         error);
    const wxString mimeFolder = dataHome + "/mime";
    const wxString entryFolder = dataHome + "/applications";
    // The databases are rebuilt when something changed, even if a later write failed. They are
    // also rebuilt when a cache file is missing, which happens when nothing changed but the cache
    // was deleted.
    if (mimeChanged || (ok && !wxFileExists(mimeFolder + "/mime.cache")))
        Refresh("update-mime-database", mimeFolder);
    if (entryChanged || (ok && !wxFileExists(entryFolder + "/mimeinfo.cache")))
        Refresh("update-desktop-database", entryFolder);
    return ok;
}

}  // namespace DesktopIntegration
