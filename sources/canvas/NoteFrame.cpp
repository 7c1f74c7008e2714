#include "canvas/NoteFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "shapes/Shape.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

NoteFrame::NoteFrame(PlexaraCanvas* parent, Shape* s, const wxPoint& screenPosition)
    : wxFrame(parent, wxID_ANY, "", screenPosition, parent->FromDIP(wxSize(150, 100)),
              wxBORDER_SUNKEN | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR, "frame"),
      shape(s),
      timer(this),
      canvas(parent) {
    SetBackgroundColour(wxColour(241, 224, 139));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    text = new wxStaticText(this, wxID_ANY, s->note, wxDefaultPosition, wxDefaultSize,
                            wxALIGN_CENTRE_HORIZONTAL, "staticText");
    text->Wrap(FromDIP(150) - FromDIP(20));
    sizer->Add(text, 0, wxALIGN_CENTER | wxALL, FromDIP(15));
    sizer->AddStretchSpacer();
    SetSizer(sizer);
    const wxSize ts = s->GetTextSize(s->note, s->fontsize);
    SetSize(std::max(FromDIP(150), FromDIP(20) + ts.x), std::max(FromDIP(100), FromDIP(20) + ts.y));
    Layout();

    Bind(wxEVT_TIMER, &NoteFrame::OnTimer, this);
    Bind(wxEVT_LEFT_DOWN, &NoteFrame::OnClick, this);
    Bind(wxEVT_LEFT_DCLICK, &NoteFrame::OnClick, this);
    text->Bind(wxEVT_LEFT_DOWN, &NoteFrame::OnClick, this);
    timer.StartOnce(kShowMilliseconds);
}

void NoteFrame::OnTimer(wxTimerEvent&) {
    canvas->CloseNote();
}

void NoteFrame::OnClick(wxMouseEvent&) {
    canvas->EditNoteFromPopup();
}
