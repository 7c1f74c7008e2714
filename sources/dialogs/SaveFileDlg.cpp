#include "dialogs/SaveFileDlg.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

wxString WithExtension(const wxString& path, const wxString& extension) {
    wxFileName name(path);
    if (!name.HasExt() && !name.GetName().empty() && !extension.empty())
        name.SetExt(extension);
    return name.GetFullPath();
}

wxString AskSavePath(wxWindow* parent, const wxString& message, const wxString& folder,
                     const wxString& wildcard, const wxString& extension) {
    for (;;) {
        wxFileDialog dialog(parent, message, folder, "", wildcard,
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                            "filedlg");
        if (dialog.ShowModal() == wxID_CANCEL)
            return wxString();
        const wxString typed = dialog.GetPath();
        const wxString path = WithExtension(typed, extension);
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
