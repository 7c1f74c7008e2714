#pragma once
// "Link to a local file or an external web site": chooses a file or types a web address.

#include <wx/dialog.h>

class wxFilePickerCtrl;
class wxRadioButton;
class wxTextCtrl;

class LinkDlg : public wxDialog {
public:
    explicit LinkDlg(wxWindow* parent);

    int linkType = 1;  // 1: a local file, 2: a web site
    wxString fileName;
    wxString url;

    wxRadioButton* fileRadio = nullptr;
    wxRadioButton* webRadio = nullptr;
    wxTextCtrl* urlCtrl = nullptr;
    wxFilePickerCtrl* filePicker = nullptr;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    // Shows the field of the chosen kind of link and hides the other.
    void ShowChoice();
};
