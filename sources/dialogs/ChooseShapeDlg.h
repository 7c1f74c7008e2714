#pragma once
// Asks which kind of shape the lines of an imported text file become.

#include <wx/bmpbndl.h>
#include <wx/dialog.h>

#include <array>

class wxRadioButton;

// The picture of a shape kind (1 pointy hexagon, 2 flat hexagon, 3 rectangle, 4 rounded
// rectangle, 5 circle) at 32 x 32, the one its ribbon button shows.
wxBitmapBundle ShapeKindPicture(int kind);

class ChooseShapeDlg : public wxDialog {
public:
    // The kind chosen: 1 to 5 as for ShapeKindPicture once "Ok" is pressed; the caller sets it
    // to 0 before showing the dialog.
    int choice = 0;
    // One per kind, in kind order; one group, the first set.
    std::array<wxRadioButton*, 5> radios{};

    ChooseShapeDlg(wxWindow* parent, const wxString& title);

    void OnOK(wxCommandEvent& event);
};
