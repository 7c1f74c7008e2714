// The find bar and the main window's calls that show and hide it.

#include "frame/FindBar.h"

#include "services/Resources.h"
#include "canvas/PlexaraCanvas.h"
#include "frame/PlexaraFrame.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Loads the SVG under "find/" at 16x16 into an exact-fit bitmap button and gives it its tooltip;
// the caller places it in a sizer.
wxBitmapButton* SmallButton(wxWindow* parent, const char* art, const wxString& tip) {
    auto* button = new wxBitmapButton(parent, wxID_ANY,
                                      Resources::SvgBundle(wxString("find/") + art, wxSize(16, 16)),
                                      wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    button->SetToolTip(tip);
    return button;
}

}  // namespace

// The bar is one column: a separator line on top, then a row with the label, the field, the
// previous and next buttons, the count and, pushed to the right edge by a stretch spacer, the
// close button.
FindBar::FindBar(PlexaraFrame* owner) : wxPanel(owner, wxID_ANY), frame(owner) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticLine(this), 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Find :"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
             FromDIP(8));
    field =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(260), -1));
    field->SetHint("Text, title or note");
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    previousButton = SmallButton(this, "previous.svg", "Previous match (Shift+Enter)");
    nextButton = SmallButton(this, "next.svg", "Next match (Enter)");
    row->Add(previousButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    row->Add(nextButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));
    // Room for "999 of 999" from the start, so that the bar does not jump while typing.
    count = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                             wxSize(FromDIP(110), -1), wxST_NO_AUTORESIZE);
    row->Add(count, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(10));
    row->AddStretchSpacer();
    closeButton = SmallButton(this, "close.svg", "Close (Escape)");
    row->Add(closeButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    column->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, FromDIP(4));
    SetSizer(column);

    previousButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(false); });
    nextButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(true); });
    closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // Each keystroke asks for a recount without forcing it; UpdateCount decides from its cached
    // snapshot whether anything changed.
    field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateCount(); });
    // The keys typed in the field come here before the main window sees them.
    Bind(wxEVT_CHAR_HOOK, &FindBar::OnCharHook, this);
    // Idle events keep the count current while the bar is shown, when the model is edited, its
    // selection moves or another tab is selected.
    Bind(wxEVT_IDLE, &FindBar::OnIdle, this);
}

void FindBar::Open() {
    // The frame is laid out again only when the bar was hidden, since showing it takes room from
    // the models; reopening a shown bar only refocuses and reselects the field.
    const bool wasShown = IsShown();
    Show(true);
    if (!wasShown)
        frame->Layout();
    field->SetFocus();
    field->SelectAll();
    // Forced, so the count is recomputed even when the cached snapshot still matches.
    UpdateCount(true);
}

void FindBar::Close() {
    // Closing a bar that is already hidden does nothing, so the keyboard is not taken from
    // wherever it is.
    if (!IsShown())
        return;
    Hide();
    frame->Layout();
    // The keyboard goes back to a model only when one is open.
    if (PlexaraCanvas* canvas = frame->SelectedCanvas())
        canvas->SetFocus();
}

void FindBar::Step(bool forward) {
    // Like every command, it ends the typing of a text first.
    if (PlexaraCanvas* canvas = frame->ModelForCommand())
        canvas->FindNext(field->GetValue(), forward);
    // Forced after the step, so the label reflects the match just shown even when every cached
    // value compares equal.
    UpdateCount(true);
}

void FindBar::UpdateCount(bool always) {
    PlexaraCanvas* canvas = frame->SelectedCanvas();
    const wxString query = field->GetValue();
    // The count depends on five things: the model, its revision, the query, the last selected
    // shape's address and the selection size. countedCanvas is a weak reference, so a closed model
    // reads as null rather than as a stale pointer.
    const void* last = canvas ? canvas->LastSelected() : nullptr;
    const size_t selected = canvas ? canvas->Selection().size() : 0;
    const unsigned long revision = canvas ? canvas->Revision() : 0;
    if (!always && countedCanvas.get() == canvas && countedRevision == revision &&
        countedQuery == query && countedSelection == last && countedSelectionSize == selected)
        return;
    countedCanvas = canvas;
    countedRevision = revision;
    countedQuery = query;
    countedSelection = last;
    countedSelectionSize = selected;

    wxString text;
    // With no model, or a query whose folded form is empty, the text stays empty and the count is
    // blank.
    if (canvas && !PlexaraCanvas::FoldForFind(query).empty()) {
        const std::vector<Shape*> matches = canvas->FindMatches(query);
        // A position above zero gives "2 of 5" when the second of five matches is shown. At zero
        // only the total shows, as "5 matches", or "1 match" for one.
        const size_t at = canvas->MatchPosition(matches);
        if (matches.empty())
            text = "No match";
        else if (at > 0)
            text = wxString::Format("%zu of %zu", at, matches.size());
        else
            text =
                wxString::Format(matches.size() == 1 ? "%zu match" : "%zu matches", matches.size());
    }
    // The label is set only when its text differs, so the idle recounts do not reset it on every
    // pass.
    if (count->GetLabel() != text)
        count->SetLabel(text);
}

void FindBar::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        // Enter steps forward and Shift+Enter back; the event is consumed, so the main window does
        // not also act on the key.
        case WXK_NUMPAD_ENTER: Step(!event.ShiftDown()); return;
        case WXK_ESCAPE: Close(); return;
        // Every other key is passed on, so the field and the main window still get it.
        default: event.Skip();
    }
}

void FindBar::OnIdle(wxIdleEvent& event) {
    // Skipped first, so the other idle handlers still run.
    event.Skip();
    if (IsShown())
        UpdateCount();
}

// ---------------------------------------------------------------------------------------------
// The main window's side

void PlexaraFrame::ShowFindBar() {
    // The bar is created on its first showing; without the main sizer there is nowhere to put it,
    // and the call does nothing.
    if (!findBar) {
        if (!mainSizer)
            return;
        findBar = new FindBar(this);
        // Hidden right after creation, so that Open sees a newly shown bar and lays the frame out.
        findBar->Hide();
        // Under the models, above the status bar.
        mainSizer->Add(findBar, 0, wxEXPAND);
    }
    findBar->Open();
}

void PlexaraFrame::HideFindBar() {
    // Nothing happens when the bar was never created.
    if (findBar)
        findBar->Close();
}
