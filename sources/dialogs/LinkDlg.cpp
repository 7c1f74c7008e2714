/*
 * Edits a link that is either a local file path or a web address, with radios switching which of
 * the two fields is visible. The caller sets linkType, url and fileName. TransferDataToWindow
 * loads them into the controls, and TransferDataFromWindow writes them back. ShowChoice keeps
 * exactly one field shown and refits the dialog to it, and it runs whenever a radio is clicked or
 * the data is loaded.
 */
#include "dialogs/LinkDlg.h"

#include <wx/filepicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include <algorithm>

LinkDlg::LinkDlg(wxWindow* parent)
    : wxDialog(parent, 6054, "Link to a local file or an external web site", wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* choice = new wxBoxSizer(wxHORIZONTAL);
    fileRadio = new wxRadioButton(this, wxID_ANY, "Link to a local file", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "radioButton");
    webRadio = new wxRadioButton(this, wxID_ANY, "Link to a web site", wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "radioButton");
    choice->Add(fileRadio, 0, wxALL | wxALIGN_CENTER_VERTICAL, FromDIP(5));
    choice->Add(webRadio, 0, wxALL | wxALIGN_CENTER_VERTICAL, FromDIP(5));
    top->Add(choice, 0, wxALL, FromDIP(5));

    // Wide enough for a path or an address of some 60 characters.
    const int wide = std::max(FromDIP(400), GetTextExtent(wxString('n', 66)).x + FromDIP(16));
    urlCtrl = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(wide, -1), 0,
                             wxDefaultValidator, "text");
    urlCtrl->SetHint("https://");
    // The file choice is the default, so the address field starts hidden. TransferDataToWindow
    // calls ShowChoice to switch it as needed.
    urlCtrl->Hide();
    top->Add(urlCtrl, 0, wxEXPAND | wxALL, FromDIP(10));
    // GTK hides files without a dot from "*.*": every file is "*" here.
    filePicker = new wxFilePickerCtrl(
        this, 6059, "", "Select a file", "*", wxDefaultPosition, wxDefaultSize,
        wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL, wxDefaultValidator, "filepicker");
    // The path field itself gets the width, not the picker with its button.
    if (filePicker->GetTextCtrl())
        filePicker->GetTextCtrl()->SetMinSize(wxSize(wide, -1));
    top->Add(filePicker, 0, wxEXPAND | wxALL, FromDIP(10));

    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);

    // Both radios call ShowChoice, which reads webRadio. Which radio was clicked does not matter.
    fileRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowChoice(); });
    webRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowChoice(); });
}

// Fit resizes the dialog to the visible field, shrinking or growing it when the choice changes.
void LinkDlg::ShowChoice() {
    const bool web = webRadio->GetValue();
    urlCtrl->Show(web);
    filePicker->Show(!web);
    Layout();
    GetSizer()->Fit(this);
}

bool LinkDlg::TransferDataToWindow() {
    // Only 2 means a web link. Any other value, including 0 or 1, selects the file link.
    fileRadio->SetValue(linkType != 2);
    webRadio->SetValue(linkType == 2);
    urlCtrl->ChangeValue(url);
    filePicker->SetPath(fileName);
    ShowChoice();
    // Typing starts in the field of the chosen kind of link, not on the OK button.
    if (webRadio->GetValue())
        urlCtrl->SetFocus();
    else if (filePicker->GetTextCtrl())
        filePicker->GetTextCtrl()->SetFocus();
    return wxDialog::TransferDataToWindow();
}

// Both the address and the path are read whichever radio is on, so the unused one keeps its last
// text. If neither radio is checked, linkType keeps its previous value.
bool LinkDlg::TransferDataFromWindow() {
    url = urlCtrl->GetValue();
    fileName = filePicker->GetPath();
    if (fileRadio->GetValue())
        linkType = 1;
    else if (webRadio->GetValue())
        linkType = 2;
    return wxDialog::TransferDataFromWindow();
}
