// The brainstorming dialog: the ideas go onto the model the command chose for them.

#include "dialogs/BrainstormingDlg.h"

#include "dialogs/BrainstormTarget.h"
#include "dialogs/ChooseShapeDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

namespace {
constexpr int ideaListId = 6067;
constexpr int ideaCtrlId = 6068;
constexpr int createShapesId = 6069;
constexpr int createClusterId = 6070;
}  // namespace

BrainstormingDlg::BrainstormingDlg(wxWindow* parent)
    // Closing the window is Cancel: the ideas still listed are dropped.
    : wxDialog(parent, wxID_ANY, "Brainstorming mode", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX, "dialog") {
    const int gap = FromDIP(10);
    const wxSize fieldSize = FromDIP(wxSize(400, 30));
    const wxSize buttonSize = FromDIP(wxSize(150, 30));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    auto* themeBox =
        new wxStaticBoxSizer(wxVERTICAL, this, "FIRST : Write down what you want to brainstorm :");
    themeCtrl = new wxTextCtrl(themeBox->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, fieldSize,
                               wxTE_CENTRE | wxTE_PROCESS_ENTER);
    themeBox->Add(themeCtrl, 0, wxEXPAND | wxALL, FromDIP(5));
    top->Add(themeBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    auto* shapeBox = new wxStaticBoxSizer(wxVERTICAL, this, "SECOND : Choose a shape :");
    auto* grid = new wxFlexGridSizer(1, 5, FromDIP(5), FromDIP(5));
    for (int i = 0; i < 5; ++i) {
        grid->AddGrowableCol(i, 1);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticBitmap(shapeBox->GetStaticBox(), wxID_ANY, ShapeKindPicture(i + 1)),
                    0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, FromDIP(5));
        shapeRadios[i] =
            new wxRadioButton(shapeBox->GetStaticBox(), wxID_ANY, "", wxDefaultPosition,
                              wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        column->Add(shapeRadios[i], 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(5));
        grid->Add(column, 1, wxEXPAND);
    }
    shapeRadios[0]->SetValue(true);
    shapeBox->Add(grid, 0, wxEXPAND | wxALL, FromDIP(5));
    top->Add(shapeBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    auto* ideaBox = new wxStaticBoxSizer(
        wxVERTICAL, this,
        "THIRD : Enter your ideas as they come. Press \"Return\" to enter a new idea.");
    ideaCtrl = new wxTextCtrl(ideaBox->GetStaticBox(), ideaCtrlId, "", wxDefaultPosition, fieldSize,
                              wxTE_CENTRE | wxTE_PROCESS_ENTER);
    ideaBox->Add(ideaCtrl, 0, wxEXPAND | wxALL, FromDIP(5));
    top->Add(ideaBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    ideaList = new wxListBox(this, ideaListId, wxDefaultPosition, FromDIP(wxSize(400, 200)));
    // The list grows with the window: it is where the ideas pile up.
    top->Add(ideaList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    auto* now = new wxBoxSizer(wxHORIZONTAL);
    auto* createShapes =
        new wxButton(this, createShapesId, "Create shapes now", wxDefaultPosition, buttonSize);
    auto* createCluster =
        new wxButton(this, createClusterId, "Create a cluster now", wxDefaultPosition, buttonSize);
    now->Add(createShapes);
    now->AddSpacer(gap);
    now->Add(createCluster);
    top->Add(now, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, gap);

    // No button is the default one: Return belongs to the text fields and must never close the
    // dialog, so the row is built by hand (the toolkit's own row makes OK the default).
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "OK (Create shapes)", wxDefaultPosition, buttonSize);
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, gap);

    ideaCtrl->Bind(wxEVT_TEXT_ENTER, &BrainstormingDlg::OnIdeaEntered, this);
    createShapes->Bind(wxEVT_BUTTON, &BrainstormingDlg::OnCreateShapes, this);
    createCluster->Bind(wxEVT_BUTTON, &BrainstormingDlg::OnCreateCluster, this);
    ok->Bind(wxEVT_BUTTON, &BrainstormingDlg::OnOK, this);

    // A box is as wide as its caption, which the toolkit would otherwise cut.
    for (wxStaticBoxSizer* box : {themeBox, shapeBox, ideaBox}) {
        const int captionWidth =
            box->GetStaticBox()->GetTextExtent(box->GetStaticBox()->GetLabel()).x + 4 * gap;
        box->SetMinSize(wxSize(captionWidth, -1));
    }
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    Centre(wxBOTH);
    themeCtrl->SetFocus();
}

bool BrainstormingDlg::TransferDataFromWindow() {
    for (int i = 0; i < 5; ++i)
        if (shapeRadios[i]->GetValue())
            shapeKind = i + 1;
    theme = themeCtrl->GetValue();
    return true;
}

void BrainstormingDlg::OnIdeaEntered(wxCommandEvent& event) {
    if (!ideaCtrl->IsEmpty()) {
        ideaList->Append(ideaCtrl->GetValue());
        ideaCtrl->Clear();
    }
    event.Skip();
}

bool BrainstormingDlg::HasIdeas() const {
    for (unsigned i = 0; i < ideaList->GetCount(); ++i)
        if (!ideaList->GetString(i).empty())
            return true;
    return false;
}

void BrainstormingDlg::CreateShapes(bool select) {
    if (!canvas)
        return;
    TransferDataFromWindow();
    for (unsigned i = 0; i < ideaList->GetCount(); ++i)
        if (!ideaList->GetString(i).empty())
            pendingIdeas.push_back(ideaList->GetString(i));
    ideaList->Clear();
    canvas->AddShapesFromTexts(pendingIdeas, shapeKind, select);
    pendingIdeas.clear();
}

void BrainstormingDlg::OnCreateShapes(wxCommandEvent&) {
    CreateShapes(false);
}

void BrainstormingDlg::OnCreateCluster(wxCommandEvent&) {
    if (!canvas)
        return;
    // The new shapes and the cluster around them are one step back.
    if (HasIdeas()) {
        canvas->EditAsOneStep([&] {
            CreateShapes(true);
            canvas->CreateCluster(clusterShape);
        });
    } else {
        canvas->CreateCluster(clusterShape);
    }
}

void BrainstormingDlg::OnOK(wxCommandEvent&) {
    TransferDataFromWindow();
    // The last ideas and the theme above them are one edit: one step back removes them, and
    // the model counts as changed. With nothing to add the model is left as it is.
    if (canvas && (HasIdeas() || !theme.empty())) {
        canvas->EditAsOneStep([&] {
            CreateShapes(false);
            // Above what this session made: a cluster or shapes under its place move down.
            if (!theme.empty())
                canvas->AddThemeTitle(theme);
        });
    }
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
