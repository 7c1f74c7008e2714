// The choice of one shape kind: five pictures, a radio button under each.

#include "dialogs/ChooseShapeDlg.h"

#include "services/Resources.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>

// Kinds outside 1 to 5 get an empty bundle instead of an out-of-range index. Kind 3, for example,
// loads "ribbon/rectangle.svg".
wxBitmapBundle ShapeKindPicture(int kind) {
    static const char* const files[] = {"hexagon", "flat_hexagon", "rectangle", "rounded_rectangle",
                                        "circle"};
    if (kind < 1 || kind > 5)
        return wxBitmapBundle();
    return Resources::SvgBundle(wxString("ribbon/") + files[kind - 1] + ".svg", wxSize(32, 32));
}

// The title comes from the caller. The box caption and the radio layout are fixed.
ChooseShapeDlg::ChooseShapeDlg(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, FromDIP(5));

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "SECOND : Choose a shape :");
    auto* grid = new wxFlexGridSizer(1, 5, FromDIP(5), FromDIP(5));
    for (int i = 0; i < 5; ++i) {
        grid->AddGrowableCol(i, 1);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticBitmap(box->GetStaticBox(), wxID_ANY, ShapeKindPicture(i + 1),
                                       wxDefaultPosition, wxDefaultSize, 0, "staticBitmap"),
                    0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, FromDIP(5));
        // The first radio opens a single group, so checking one shape unchecks the others.
        radios[i] =
            new wxRadioButton(box->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                              i == 0 ? wxRB_GROUP : 0, wxDefaultValidator, "radioButton");
        column->Add(radios[i], 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(5));
        grid->Add(column, 1, wxEXPAND | wxALL, FromDIP(5));
    }
    // The first kind starts checked, so OK without a click chooses kind 1.
    radios[0]->SetValue(true);
    box->Add(grid, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(box, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, FromDIP(5));

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "Ok");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(10));
    // This handler is bound on the button itself and does not skip the event. OnOK therefore sets
    // `choice` and ends the dialog on its own.
    ok->Bind(wxEVT_BUTTON, &ChooseShapeDlg::OnOK, this);

    SetSizerAndFit(top);
    SetMinSize(GetSize());
    Centre(wxBOTH);
    ok->SetFocus();
}

// `choice` becomes the checked radio's position plus one: the third radio gives 3. Cancel never
// reaches this code, so `choice` keeps whatever the caller set.
void ChooseShapeDlg::OnOK(wxCommandEvent&) {
    for (int i = 0; i < 5; ++i)
        if (radios[i]->GetValue())
            choice = i + 1;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
