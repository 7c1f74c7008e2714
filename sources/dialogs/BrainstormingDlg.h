#pragma once
// Brainstorming by hand: a theme, a shape kind, and ideas typed one after another that become
// shapes, a cluster, or shapes under the theme as a title.

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <array>

class BrainstormTarget;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

class BrainstormingDlg : public wxDialog {
public:
    wxTextCtrl* themeCtrl = nullptr;
    // Hexagon, flat hexagon, rectangle, rounded rectangle, circle; one group, the first set.
    std::array<wxRadioButton*, 5> shapeRadios{};
    wxTextCtrl* ideaCtrl = nullptr;  // 6068
    wxListBox* ideaList = nullptr;   // 6067: typed, not yet shapes
    wxArrayString pendingIdeas;      // only filled while shapes are being made
    wxString theme;
    int shapeKind = 0;  // 1 to 5 by the radio set, once taken
    // The model the ideas go to (not owned; none when it could not be made), and the outline of
    // the clusters made here. Both set by whoever shows the dialog.
    BrainstormTarget* canvas = nullptr;
    int clusterShape = 2;

    explicit BrainstormingDlg(wxWindow* parent);

    bool TransferDataFromWindow() override;

    void OnIdeaEntered(wxCommandEvent& event);
    void OnCreateShapes(wxCommandEvent& event);
    void OnCreateCluster(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    // Moves the listed ideas onto the canvas as shapes of the kind chosen, selected or not.
    void CreateShapes(bool select);
    // Whether the list holds an idea that would become a shape.
    bool HasIdeas() const;
};
