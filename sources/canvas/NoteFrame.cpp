#include "canvas/NoteFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "model/Shape.h"

#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

NoteFrame::NoteFrame(PlexaraCanvas* parent, Shape* s, const wxPoint& screenPosition)
    : wxFrame(parent, wxID_ANY, "", screenPosition, parent->FromDIP(wxSize(150, 100)),
              wxBORDER_SUNKEN | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR, "frame"),
      shape(s),
      timer(this),
      canvas(parent) {
    const wxColour paper(241, 224, 139);
    SetBackgroundColour(paper);
    // The screen the icon is on: the pop-up grows to fit its note but stays on that screen, and
    // scrolls what does not fit.
    int screen = wxDisplay::GetFromPoint(screenPosition);
    if (screen == wxNOT_FOUND)
        screen = 0;
    const wxRect area = wxDisplay(static_cast<unsigned>(screen)).GetClientArea();

    scroller = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxVSCROLL | wxHSCROLL, "scroller");
    scroller->SetBackgroundColour(paper);
    // Every character as typed: "&" is not a mnemonic here.
    text = new wxStaticText(scroller, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                            wxALIGN_CENTRE_HORIZONTAL, "staticText");
    text->SetLabelText(s->note);
    const int margin = FromDIP(15);
    const int wrap = std::min(FromDIP(360), std::max(FromDIP(130), area.width / 2));
    text->Wrap(wrap);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(text, 0, wxALIGN_CENTER | wxALL, margin);
    scroller->SetSizer(inner);
    scroller->SetScrollRate(0, FromDIP(10));
    scroller->FitInside();

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(scroller, 1, wxEXPAND);
    SetSizer(outer);

    const wxSize needed = inner->GetMinSize();
    const wxSize borders = GetSize() - GetClientSize();
    const wxSize limit(area.width * 3 / 4, area.height * 3 / 4);
    wxSize size(std::max(FromDIP(150), needed.x), std::max(FromDIP(100), needed.y));
    if (size.y > limit.y)
        // Room for the vertical scroll bar beside the text.
        size.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    size.x = std::min(size.x + borders.x, limit.x);
    size.y = std::min(size.y + borders.y, limit.y);
    // At the icon, moved back onto the screen where it would leave it.
    wxPoint at = screenPosition;
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    SetSize(wxRect(at, size));
    Layout();

    Bind(wxEVT_TIMER, &NoteFrame::OnTimer, this);
    Bind(wxEVT_LEFT_DOWN, &NoteFrame::OnClick, this);
    Bind(wxEVT_LEFT_DCLICK, &NoteFrame::OnClick, this);
    scroller->Bind(wxEVT_LEFT_DOWN, &NoteFrame::OnClick, this);
    text->Bind(wxEVT_LEFT_DOWN, &NoteFrame::OnClick, this);
    // Shown, the window goes where it was placed, whatever the window system made of the
    // position given before it existed on screen.
    Bind(wxEVT_SHOW, [this, at](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            Move(at);
    });
    placedAt = at;
    timer.StartOnce(kShowMilliseconds);
}

void NoteFrame::OnTimer(wxTimerEvent&) {
    canvas->CloseNote();
}

void NoteFrame::OnClick(wxMouseEvent&) {
    canvas->EditNoteFromPopup();
}
