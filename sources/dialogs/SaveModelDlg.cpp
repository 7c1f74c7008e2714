// The save dialog for models.

#include "dialogs/SaveModelDlg.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

wxString WithModelExtension(const wxString& path) {
    wxFileName name(path);
    if (!name.HasExt() && !name.GetName().empty())
        name.SetExt("pxm");
    return name.GetFullPath();
}

wxString AskModelSavePath(wxWindow* parent, const wxString& folder) {
    for (;;) {
        wxFileDialog dialog(parent, "Save the current model", folder, "",
                            "Plexara Model (*.pxm)|*.pxm", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() == wxID_CANCEL)
            return wxString();
        const wxString typed = dialog.GetPath();
        const wxString path = WithModelExtension(typed);
        // The dialog asked about the name as typed; the name with its extension is another file.
        if (path == typed || !wxFileName::Exists(path))
            return path;
        const int answer = wxMessageBox(
            wxString::Format("A file named \"%s\" already exists.\nDo you want to replace it?",
                             wxFileName(path).GetFullName()),
            "Save the current model", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent);
        if (answer == wxYES)
            return path;
    }
}
