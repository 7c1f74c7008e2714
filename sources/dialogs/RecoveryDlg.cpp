/*
 * Lists the models that have unsaved copies, one checkable line each, all checked at first.
 * "Recover" (wxID_OK) runs OnOK, which records each line's check state in `chosen`, index for
 * index with the lines passed in. "Later" (wxID_CANCEL) leaves `chosen` empty.
 */
#include "dialogs/RecoveryDlg.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

RecoveryDlg::RecoveryDlg(wxWindow* parent, const std::vector<wxString>& lines)
    : wxDialog(parent, wxID_ANY, "Recover models", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "PlexaraPro was not closed normally. These models had changes "
                              "that were not saved:"),
             0, wxALL, FromDIP(10));
    wxArrayString items;
    for (const wxString& line : lines)
        items.Add(line);
    list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(460, 160)), items);
    // Every line starts checked, so pressing Recover without changes keeps them all.
    for (unsigned i = 0; i < list->GetCount(); ++i)
        list->Check(i, true);
    top->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Recover opens the checked models; the others are discarded.\n"
                              "Later keeps them all for the next start."),
             0, wxALL, FromDIP(10));

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    // The custom labels keep the standard ids: SetDefault lets Enter press Recover, and
    // wxID_CANCEL lets Escape mean Later.
    wxButton* recover = new wxButton(this, wxID_OK, "Recover");
    recover->SetDefault();
    buttons->AddButton(recover);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Later"));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    Centre();
    Bind(wxEVT_BUTTON, &RecoveryDlg::OnOK, this, wxID_OK);
}

void RecoveryDlg::OnOK(wxCommandEvent&) {
    // `chosen` is resized to the list before it is filled, so a second OK does not keep stale
    // entries.
    chosen.assign(list->GetCount(), false);
    for (unsigned i = 0; i < list->GetCount(); ++i)
        chosen[i] = list->IsChecked(i);
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}
