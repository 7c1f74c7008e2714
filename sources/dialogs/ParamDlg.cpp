/*
 * Builds the default-parameters dialog: colour pickers, cluster outline radios, font-size spins,
 * undo depth and start-up check boxes. The colour members and `clusterShape` are the values
 * exchanged with the caller. TransferDataToWindow copies them into the pickers and radios. OnOK
 * reads them back and ends the dialog, modal or not. The constructor already fills the controls
 * once, so members set before construction show at once, and members set later show again when the
 * dialog initialises.
 */
#include "dialogs/ParamDlg.h"

#include "model/Defaults.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

ParamDlg::ParamDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Default parameters", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    // Colours, in two grids side by side.
    wxBoxSizer* colours = new wxBoxSizer(wxHORIZONTAL);
    // Each call builds a two-column grid of label and picker rows. It writes each new picker
    // through the given member pointer and adds the grid to `colours` with proportion 1, so the
    // two grids share the width equally.
    auto grid = [&](std::initializer_list<std::pair<const char*, wxColourPickerCtrl**>> rows) {
        wxFlexGridSizer* g = new wxFlexGridSizer(2, FromDIP(10), FromDIP(10));
        // Column 1 holds the pickers; making it growable lets them stretch while the labels keep
        // their width.
        g->AddGrowableCol(1);
        for (const auto& [label, picker] : rows) {
            g->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                    "staticText"),
                   0, wxALIGN_CENTER_VERTICAL);
            *picker =
                new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK, wxDefaultPosition, wxDefaultSize,
                                       wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colourpicker");
            g->Add(*picker, 1, wxEXPAND);
        }
        colours->Add(g, 1, wxEXPAND | wxALL, FromDIP(10));
    };
    grid({{"Default shape colour :", &shapePicker}, {"Default cluster colour :", &clusterPicker}});
    grid({{"Default colour text :", &textPicker}, {"Default colour line :", &linePicker}});
    top->Add(colours, 0, wxEXPAND | wxALL, FromDIP(5));
    auto line = [&] {
        top->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                  "staticLine"),
                 0, wxEXPAND | wxALL, FromDIP(5));
    };
    line();

    // The outline of new clusters.
    wxStaticBoxSizer* shapes = new wxStaticBoxSizer(wxVERTICAL, this, "Default cluster shape :");
    // The radio buttons are created as children of the static box, so they sit inside its frame.
    wxWindow* box = shapes->GetStaticBox();
    auto radio = [&](const char* label, long style) {
        wxRadioButton* r = new wxRadioButton(box, wxID_ANY, label, wxDefaultPosition, wxDefaultSize,
                                             style, wxDefaultValidator, "radioButton");
        // One column, flush left, so that the three circles line up.
        shapes->Add(r, 0, wxALIGN_LEFT | wxLEFT | wxTOP, FromDIP(10));
        return r;
    };
    // wxRB_GROUP on the first button starts the group, and the next two join it, so checking one
    // unchecks the others.
    rectangleRadio = radio("Rectangle        ", wxRB_GROUP);
    roundedRadio = radio("Rounded rectangle", 0);
    ellipseRadio = radio("Ellipse          ", 0);
    shapes->AddSpacer(FromDIP(5));
    top->Add(shapes, 0, wxEXPAND | wxALL, FromDIP(5));
    line();

    // Font sizes.
    wxStaticBoxSizer* fonts = new wxStaticBoxSizer(wxHORIZONTAL, this, "Default font size :");
    wxWindow* fontBox = fonts->GetStaticBox();
    fonts->AddSpacer(FromDIP(10));
    auto counter = [&](const char* label) {
        fonts->Add(new wxStaticText(fontBox, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                    "staticText"),
                   0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(5));
        // Each font spin runs from 0 to 100 and starts at 0.
        wxSpinCtrl* spin = new wxSpinCtrl(fontBox, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                          wxSP_ARROW_KEYS, 0, 100, 0, "wxSpinCtrl");
        fonts->Add(spin, 0, wxALIGN_CENTER | wxALL, FromDIP(10));
        return spin;
    };
    shapeSpin = counter("Shape : ");
    clusterSpin = counter("Cluster : ");
    titleSpin = counter("Title : ");
    numberSpin = counter("Numbers : ");
    top->Add(fonts, 0, wxEXPAND | wxALL, FromDIP(5));
    line();

    // Undo and the start of the program.
    wxStaticBoxSizer* work = new wxStaticBoxSizer(wxVERTICAL, this, "Undo and start-up :");
    wxWindow* workBox = work->GetStaticBox();
    wxBoxSizer* undoRow = new wxBoxSizer(wxHORIZONTAL);
    undoRow->Add(new wxStaticText(workBox, wxID_ANY, "Changes that can be undone : ",
                                  wxDefaultPosition, wxDefaultSize, 0, "staticText"),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(5));
    // Undo depth runs from 1 to Defaults::kMaxUndoDepth and starts at Defaults::kUndoDepth.
    undoSpin =
        new wxSpinCtrl(workBox, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                       Defaults::kMaxUndoDepth, Defaults::kUndoDepth, "undoSpin");
    undoRow->Add(undoSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(5));
    work->Add(undoRow, 0, wxLEFT, FromDIP(10));
    reopenCheck =
        new wxCheckBox(workBox, wxID_ANY, "Reopen the models of the last session at start-up",
                       wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "reopenCheck");
    work->Add(reopenCheck, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(15));
    wheelCheck =
        new wxCheckBox(workBox, wxID_ANY, "The mouse wheel scrolls (Ctrl+wheel zooms)",
                       wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "wheelCheck");
    work->Add(wheelCheck, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(15));
    top->Add(work, 0, wxEXPAND | wxALL, FromDIP(5));
    line();

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, FromDIP(10));
    // Fitting first and then taking the size as the minimum keeps the dialog from being shrunk
    // below its laid-out size.
    SetSizer(top);
    top->Fit(this);
    SetMinSize(GetSize());
    Centre(wxBOTH);
    // OnOK handles OK and closes the dialog itself.
    Bind(wxEVT_BUTTON, &ParamDlg::OnOK, this, wxID_OK);
    TransferDataToWindow();
}

bool ParamDlg::TransferDataToWindow() {
    shapePicker->SetColour(shapeColour);
    clusterPicker->SetColour(clusterColour);
    textPicker->SetColour(textColour);
    linePicker->SetColour(lineColour);
    // Each radio is set from the code 3, 2 or 4. Any other code leaves all three unchecked.
    rectangleRadio->SetValue(clusterShape == 3);
    roundedRadio->SetValue(clusterShape == 2);
    ellipseRadio->SetValue(clusterShape == 4);
    return wxDialog::TransferDataToWindow();
}

void ParamDlg::OnOK(wxCommandEvent&) {
    // A picker the person left alone gives back exactly the colour it was shown.
    auto chosen = [](const wxColour& shown, const wxColour& picked) {
        const bool same = shown.IsOk() && picked.IsOk() && shown.Red() == picked.Red() &&
                          shown.Green() == picked.Green() && shown.Blue() == picked.Blue();
        return same ? shown : picked;
    };
    shapeColour = chosen(shapeColour, shapePicker->GetColour());
    clusterColour = chosen(clusterColour, clusterPicker->GetColour());
    textColour = chosen(textColour, textPicker->GetColour());
    lineColour = chosen(lineColour, linePicker->GetColour());
    // When no radio is checked, `clusterShape` keeps its previous value.
    if (rectangleRadio->GetValue())
        clusterShape = 3;
    else if (roundedRadio->GetValue())
        clusterShape = 2;
    else if (ellipseRadio->GetValue())
        clusterShape = 4;
    // Modal use ends ShowModal with wxID_OK. Modeless use records the same return code and just
    // hides the dialog.
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}
