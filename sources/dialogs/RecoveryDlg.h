#pragma once
// "Recover models": the models a crash or a kill left unsaved, one check box each with its name
// and the time of its copy. OK reopens the checked ones and discards the others; Cancel keeps
// every copy for the next start.

#include <wx/dialog.h>

#include <vector>

class wxCheckListBox;

class RecoveryDlg : public wxDialog {
public:
    // One line per model: "<name>   <time>".
    RecoveryDlg(wxWindow* parent, const std::vector<wxString>& lines);

    wxCheckListBox* list = nullptr;
    // After OK: for each line, whether it was checked.
    std::vector<bool> chosen;

    void OnOK(wxCommandEvent& event);
};
