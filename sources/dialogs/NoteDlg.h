#pragma once
// "Add an explanation note": the free text shown when the mouse rests on a shape's note icon.

#include <wx/dialog.h>

class wxTextCtrl;

class NoteDlg : public wxDialog {
public:
    explicit NoteDlg(wxWindow* parent);

    wxString note;
    wxTextCtrl* textCtrl = nullptr;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
};
