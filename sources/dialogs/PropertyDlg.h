#pragma once
// "Edit shapes properties": one object's colours, text, link, note and font sizes, with the
// choice to spread the fill colour or the font size over the whole model.

#include <wx/colour.h>
#include <wx/dialog.h>

class Shape;
class wxCheckBox;
class wxColourPickerCtrl;
class wxSpinCtrl;
class wxTextCtrl;

class PropertyDlg : public wxDialog {
public:
    PropertyDlg(wxWindow* parent, Shape* shape);

    Shape* shape = nullptr;  // not owned
    wxColour fillColour, textColour;
    wxString idea, noteText, link;

    wxColourPickerCtrl* fillPicker = nullptr;
    wxColourPickerCtrl* textPicker = nullptr;
    wxTextCtrl* ideaCtrl = nullptr;
    wxTextCtrl* linkCtrl = nullptr;
    wxTextCtrl* noteCtrl = nullptr;
    wxSpinCtrl* fontSpin = nullptr;
    wxSpinCtrl* numberSpin = nullptr;
    wxCheckBox* applyColourCheck = nullptr;
    wxCheckBox* applyFontCheck = nullptr;

    void OnOK(wxCommandEvent& event);
};
