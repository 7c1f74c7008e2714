#pragma once
// "Default parameters": the colours, cluster outline and font sizes new shapes start with,
// how far back undo goes, and whether the last session's models come back at start-up.

#include <wx/colour.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxColourPickerCtrl;
class wxRadioButton;
class wxSpinCtrl;

class ParamDlg : public wxDialog {
public:
    explicit ParamDlg(wxWindow* parent);

    wxColour shapeColour{0, 0, 0}, clusterColour{0, 0, 0}, textColour{0, 0, 0}, lineColour{0, 0, 0};
    int clusterShape = 2;  // 3 rectangle, 2 rounded rectangle, 4 ellipse

    wxColourPickerCtrl* shapePicker = nullptr;
    wxColourPickerCtrl* clusterPicker = nullptr;
    wxColourPickerCtrl* textPicker = nullptr;
    wxColourPickerCtrl* linePicker = nullptr;
    wxRadioButton* rectangleRadio = nullptr;
    wxRadioButton* roundedRadio = nullptr;
    wxRadioButton* ellipseRadio = nullptr;
    wxSpinCtrl* shapeSpin = nullptr;
    wxSpinCtrl* clusterSpin = nullptr;
    wxSpinCtrl* titleSpin = nullptr;
    wxSpinCtrl* numberSpin = nullptr;
    // How many changes each model can undo, 1 to 500.
    wxSpinCtrl* undoSpin = nullptr;
    // Reopen the models of the last session at start-up.
    wxCheckBox* reopenCheck = nullptr;
    // The wheel scrolls the model instead of zooming; Ctrl+wheel zooms.
    wxCheckBox* wheelCheck = nullptr;

    bool TransferDataToWindow() override;
    void OnOK(wxCommandEvent& event);
};
