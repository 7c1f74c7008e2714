#pragma once
// "Default parameters": the colours, cluster outline and font sizes new shapes start with.

#include <wx/colour.h>
#include <wx/dialog.h>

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

    bool TransferDataToWindow() override;
    void OnOK(wxCommandEvent& event);
};
