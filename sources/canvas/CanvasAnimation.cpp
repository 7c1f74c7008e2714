// The "Working..." panel a model shows while an AI provider thinks about its ideas.

#include "canvas/PlexaraCanvas.h"

#include "app/Resources.h"

#include <wx/animate.h>
#include <wx/generic/animate.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

void PlexaraCanvas::CreateAnim() {
    if (animCtrl)
        return;
    wxAnimation animation = wxGenericAnimationCtrl::CreateCompatibleAnimation();
    bool loaded = false;
    if (const Resources::Blob gif = Resources::Find("working.gif")) {
        wxMemoryInputStream stream(gif.data, gif.size);
        loaded = animation.Load(stream, wxANIMATION_TYPE_GIF);
    }
    if (!loaded) {
        wxLogError("Impossible de charger l'animation GIF");
        return;
    }
    animPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                            "panel");
    animPanel->SetBackgroundColour(*wxWHITE);
    animCtrl = new wxGenericAnimationCtrl(animPanel, wxID_ANY, animation, wxDefaultPosition,
                                          wxDefaultSize, wxAC_DEFAULT_STYLE | wxBORDER_NONE,
                                          "animationctrl");
    // The frames are drawn on white: the panel's colour shows through nowhere.
    animCtrl->SetBackgroundColour(*wxWHITE);
    animText = new wxStaticText(animPanel, wxID_ANY, "Working...", wxDefaultPosition,
                                wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(animCtrl, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(4));
    column->Add(animText, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(4));
    animPanel->SetSizerAndFit(column);
    animPanel->Hide();
}

void PlexaraCanvas::ShowAnim() {
    if (!animPanel || !animCtrl)
        return;
    const wxSize client = GetClientSize();
    const wxSize panel = animPanel->GetSize();
    animPanel->Move((client.x - panel.x) / 2, (client.y - panel.y) / 2);
    animPanel->Show();
    animCtrl->Play();
    animPanel->Raise();
    animPanel->Refresh();
    Update();
}

void PlexaraCanvas::HideAnim() {
    if (!animPanel || !animCtrl)
        return;
    animCtrl->Stop();
    animPanel->Hide();
    Refresh();
}
