/*
 * Edits one shape's fill and text colours, idea text, link, note and two font sizes. The two check
 * boxes spread the colour or the font size over the model. The constructor lays out the controls
 * and, when given a shape, fills them from it. On OK, OnOK copies the colours and texts into the
 * public members and ends the dialog with wxID_OK. Passing a null shape is allowed: the texts
 * start empty, the pickers black and the spins at 0.
 */
#include "dialogs/PropertyDlg.h"

#include "model/Shape.h"
#include "model/ShapeXml.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

PropertyDlg::PropertyDlg(wxWindow* parent, Shape* s)
    : wxDialog(parent, wxID_ANY, "Edit shapes properties", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog"),
      shape(s) {
    const int gap = FromDIP(5), wide = FromDIP(10);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    // Colours: two labelled pickers side by side.
    wxStaticBoxSizer* colours = new wxStaticBoxSizer(wxHORIZONTAL, this, "Colour : :");
    wxWindow* box = colours->GetStaticBox();
    // Each call adds a label and a picker, both children of the colour box. It stores the picker
    // through the reference, and proportion 1 makes the two rows share the width.
    auto pickerRow = [&](const wxString& label, wxColourPickerCtrl*& picker) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        picker = new wxColourPickerCtrl(box, wxID_ANY, *wxBLACK);
        row->Add(picker, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        colours->Add(row, 1, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    };
    pickerRow("Shape colour:", fillPicker);
    pickerRow("Text colour:", textPicker);
    top->Add(colours, 0, wxEXPAND | wxALL, gap);
    applyColourCheck =
        new wxCheckBox(this, wxID_ANY, "Apply shape colour to all the shapes in the model");
    top->Add(applyColourCheck, 0, wxALL, gap);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, gap);

    // The three texts, each in its own box.
    auto textBox = [&](const wxString& title, wxSize size, long style, const wxString& value) {
        wxStaticBoxSizer* sizer = new wxStaticBoxSizer(wxVERTICAL, this, title);
        // Wide enough for a path of some 60 characters.
        wxSize shown = FromDIP(size);
        // The width is at least 66 'n' characters plus 16 DIP. For example, with a 7-pixel 'n',
        // 66*7+16 = 478 exceeds 400 at 100% scale, so the field becomes 478 wide.
        shown.x = std::max(shown.x, GetTextExtent(wxString('n', 66)).x + FromDIP(16));
        wxTextCtrl* ctrl =
            new wxTextCtrl(sizer->GetStaticBox(), wxID_ANY, value, wxDefaultPosition, shown, style);
        sizer->Add(ctrl, 1, wxEXPAND | wxALL, wide);
        // Multiline boxes (idea and note) get proportion 1 and take the extra height; the one-line
        // link box keeps its height.
        top->Add(sizer, style & wxTE_MULTILINE ? 1 : 0, wxEXPAND | wxALL, wide);
        return ctrl;
    };
    ideaCtrl = textBox("Idea :", wxSize(400, 60), wxTE_MULTILINE | wxTE_CENTRE | wxTE_WORDWRAP,
                       s ? s->text : wxString());
    ideaCtrl->SetInsertionPointEnd();
    // The link field shows the file name when the shape has one, otherwise its URL.
    linkCtrl = textBox("Link :", wxSize(400, 30), wxTE_CENTRE,
                       !s                     ? wxString()
                       : !s->fileName.empty() ? s->fileName
                                              : s->URL);
    noteCtrl = textBox("Note :", wxSize(400, 100), wxTE_MULTILINE, s ? s->note : wxString());
    noteCtrl->SetInsertionPointEnd();
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, gap);

    // Font sizes.
    wxStaticBoxSizer* fonts = new wxStaticBoxSizer(wxHORIZONTAL, this, "Font size :");
    wxWindow* fontBox = fonts->GetStaticBox();
    auto spinRow = [&](const wxString& label, wxSpinCtrl*& spin) {
        fonts->Add(new wxStaticText(fontBox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   gap);
        // As large as a model file may hold, so that a size read from one comes back unchanged.
        spin = new wxSpinCtrl(fontBox, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 0, ShapeXml::kMaxFontSize, 0);
        fonts->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    };
    spinRow("Shape font size :", fontSpin);
    spinRow("Number font size :", numberSpin);
    top->Add(fonts, 0, wxEXPAND | wxALL, gap);
    applyFontCheck =
        new wxCheckBox(this, wxID_ANY, "Apply new font size to all the shapes in the model");
    top->Add(applyFontCheck, 0, wxALL, gap);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, gap);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizer(top);
    top->Fit(this);
    // SetSizeHints makes the fitted size the minimum, so resizing cannot crop the controls.
    top->SetSizeHints(this);
    Centre();
    Bind(wxEVT_BUTTON, &PropertyDlg::OnOK, this, wxID_OK);
    // A person who starts typing as the dialog opens writes the idea; the OK button would take
    // the first space as a press and close the dialog.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        ideaCtrl->SetFocus();
    });

    // Without a shape, the pickers keep their initial black and the spins their initial 0.
    if (s) {
        fillPicker->SetColour(s->fillColor);
        textPicker->SetColour(s->textColor);
        fontSpin->SetValue(s->fontsize);
        numberSpin->SetValue(s->numberfontsize);
    }
}

// Copies the colours and the three texts into members for the caller to read after wxID_OK. The
// link is returned as typed, whether it is a file name or a URL.
void PropertyDlg::OnOK(wxCommandEvent&) {
    fillColour = fillPicker->GetColour();
    textColour = textPicker->GetColour();
    idea = ideaCtrl->GetValue();
    noteText = noteCtrl->GetValue();
    link = linkCtrl->GetValue();
    // Modal use ends ShowModal with wxID_OK. Modeless use records the return code and hides the
    // dialog.
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}
