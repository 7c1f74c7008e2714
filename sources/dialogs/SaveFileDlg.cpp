/*
 * Asks for a save path in a loop. WithExtension adds an extension only to a name that has none,
 * and FilterExtension derives that extension from the chosen wildcard filter when the caller gives
 * none. When adding the extension produced a different, existing file, the person is asked before
 * it is used.
 */
#include "dialogs/SaveFileDlg.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/arrstr.h>

wxString WithExtension(const wxString& path, const wxString& extension) {
    wxFileName name(path);
    // The extension is added only when the name has none, the name itself is not empty, and an
    // extension was given. For example, "notes" with "pxm" becomes "notes.pxm", while "notes.txt"
    // stays as it is.
    if (!name.HasExt() && !name.GetName().empty() && !extension.empty())
        name.SetExt(extension);
    return name.GetFullPath();
}

wxString FilterExtension(const wxString& wildcard, int index) {
    // "Text|*.txt|Picture|*.png;*.jpg": every second field is a filter's patterns.
    const wxArrayString fields = wxSplit(wildcard, '|', '\0');
    // Filter i's patterns are field 2i+1. For example, with "Text|*.txt|Picture|*.png;*.jpg",
    // index 1 gives field 3, "*.png;*.jpg", whose first pattern "*.png" yields "png".
    const size_t at = static_cast<size_t>(index) * 2 + 1;
    if (index < 0 || at >= fields.size())
        return wxString();
    const wxString first = fields[at].BeforeFirst(';').Trim(false).Trim(true);
    const wxString extension = first.AfterLast('.');
    // Patterns such as "*.*" or "*.p?m", or any not starting with "*.", name no single extension
    // and give empty.
    if (!first.StartsWith("*.") || extension.empty() || extension.find_first_of("*?") != wxString::npos)
        return wxString();
    return extension;
}

wxString AskSavePath(wxWindow* parent, const wxString& message, const wxString& folder,
                     const wxString& wildcard, const wxString& extension) {
    // The loop shows the file dialog again when the person refuses to replace an existing file.
    for (;;) {
        wxFileDialog dialog(parent, message, folder, "", wildcard,
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                            "filedlg");
        if (dialog.ShowModal() == wxID_CANCEL)
            return wxString();
        const wxString typed = dialog.GetPath();
        // With no kind given, the kind of the filter the person chose.
        const wxString path = WithExtension(
            typed, extension.empty() ? FilterExtension(wildcard, dialog.GetFilterIndex()) : extension);
        // The dialog asked about the name as typed; the name with its extension is another file.
        if (path == typed || !wxFileName::Exists(path))
            return path;
        const int answer = wxMessageBox(
            wxString::Format("A file named \"%s\" already exists.\nDo you want to replace it?",
                             wxFileName(path).GetFullName()),
            message, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent);
        if (answer == wxYES)
            return path;
    }
}
