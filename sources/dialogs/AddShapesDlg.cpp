// The counts of a new model filled with shapes: a picture of each kind above its counter.

#include "dialogs/AddShapesDlg.h"

#include "dialogs/ChooseShapeDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {
// The five counters use consecutive identifiers starting here, one per shape kind.
constexpr int firstCounterId = 6062;
}

AddShapesDlg::AddShapesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY,
               "Create a new Model with the following shapes :", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Choose the shapes :");
    // The grid is one row of five growable columns, so the pictures spread evenly as the dialog
    // widens.
    auto* grid = new wxFlexGridSizer(1, 5, FromDIP(5), FromDIP(5));
    for (int i = 0; i < 5; ++i) {
        grid->AddGrowableCol(i, 1);
        auto* column = new wxBoxSizer(wxVERTICAL);
        // Column i shows shape kind i + 1, because ShapeKindPicture numbers kinds from 1.
        column->Add(new wxStaticBitmap(box->GetStaticBox(), wxID_ANY, ShapeKindPicture(i + 1),
                                       wxDefaultPosition, wxDefaultSize, 0, "staticBitmap"),
                    0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, FromDIP(5));
        // Each counter accepts 0 to 100 and starts at 0, so with no input Counts returns five
        // zeros.
        counters[i] = new wxSpinCtrl(box->GetStaticBox(), firstCounterId + i, "", wxDefaultPosition,
                                     wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 0, "wxSpinCtrl");
        column->Add(counters[i], 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(5));
        grid->Add(column, 1, wxEXPAND | wxALL, FromDIP(5));
    }
    box->Add(grid, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(box, 1, wxEXPAND | wxALL, FromDIP(10));

    top->Add(new wxStaticText(
                 this, wxID_ANY, "This will create a new Model allready filled with shapes:",
                 wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText"),
             0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(10));
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                              "staticLine"),
             0, wxEXPAND | wxALL, FromDIP(5));

    // The button row is built by hand so that OK can be made the default. Return then closes the
    // dialog with the counts as set.
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize,
                                    0, wxDefaultValidator, "button"));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(10));

    SetSizerAndFit(top);
    // The fitted size becomes the minimum size, so a resize never hides a counter or a button.
    SetMinSize(GetSize());
    Centre(wxBOTH);
    // Focus goes to the first counter so that its number can be typed at once.
    counters[0]->SetFocus();
}

// The values are read live from the spin controls, so this is meaningful only while the controls
// exist, for example after ShowModal returns and before the dialog is destroyed.
std::array<int, 5> AddShapesDlg::Counts() const {
    std::array<int, 5> counts{};
    for (int i = 0; i < 5; ++i)
        counts[i] = counters[i]->GetValue();
    return counts;
}
