/*
 * Asks for a shape's note as free multiline text. Callers set `note` before showing the dialog.
 * When the dialog opens, TransferDataToWindow loads `note` into the text field. On OK,
 * TransferDataFromWindow copies the field back into `note`.
 */
#include "dialogs/NoteDlg.h"

#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

NoteDlg::NoteDlg(wxWindow* parent)
    : wxDialog(parent, 6055, "Add an explanation note", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    textCtrl = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, FromDIP(wxSize(400, 100)),
                              wxTE_MULTILINE, wxDefaultValidator, "text");
    // Proportion 1 lets the text field take all the extra height when the dialog is resized.
    top->Add(textCtrl, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    // Typing starts in the note, not on the OK button (whose first space would close the
    // dialog and lose what was typed).
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // Skip lets the default init handling still run, which includes TransferDataToWindow.
        event.Skip();
        textCtrl->SetFocus();
    });
}

bool NoteDlg::TransferDataToWindow() {
    // ChangeValue, unlike SetValue, fills the field without sending a text-changed event.
    textCtrl->ChangeValue(note);
    // The caret goes to the end, so typing continues the existing note instead of replacing or
    // splitting it.
    textCtrl->SetInsertionPointEnd();
    return wxDialog::TransferDataToWindow();
}

bool NoteDlg::TransferDataFromWindow() {
    note = textCtrl->GetValue();
    return wxDialog::TransferDataFromWindow();
}
