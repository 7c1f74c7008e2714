// The "Working..." panel a model shows while an AI provider thinks about its ideas.
//
// The panel exists only while it is shown: a hidden child window of the canvas would be moved
// by every scroll of the model, and GTK complains about each move of a hidden window.

#include "canvas/PlexaraCanvas.h"

#include "services/Resources.h"
#include "canvas/CanvasHost.h"

#include <wx/animate.h>
#include <wx/button.h>
#include <wx/generic/animate.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The embedded GIF as an animation the generic control can play; not IsOk() when it is missing
// or unreadable.
wxAnimation WorkingAnimation() {
    wxAnimation animation = wxGenericAnimationCtrl::CreateCompatibleAnimation();
    if (const Resources::Blob gif = Resources::Find("working.gif")) {
        wxMemoryInputStream stream(gif.data, gif.size);
        if (!animation.Load(stream, wxANIMATION_TYPE_GIF))
            return wxAnimation();
    }
    return animation;
}

}  // namespace

void PlexaraCanvas::CreateAnim() {
    if (animLoaded)
        return;
    animLoaded = WorkingAnimation().IsOk();
    if (!animLoaded)
        wxLogError("Impossible de charger l'animation GIF");
}

void PlexaraCanvas::ShowAnim() {
    if (!animLoaded)
        return;
    if (!animPanel) {
        animPanel =
            new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
        animPanel->SetBackgroundColour(*wxWHITE);
        animCtrl = new wxGenericAnimationCtrl(animPanel, wxID_ANY, WorkingAnimation(),
                                              wxDefaultPosition, wxDefaultSize,
                                              wxAC_DEFAULT_STYLE | wxBORDER_NONE, "animationctrl");
        animCtrl->SetBackgroundColour(*wxWHITE);
        animText = new wxStaticText(animPanel, wxID_ANY, "Working...", wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
        // The person can give up waiting: the requests of this model are stopped.
        animCancel = new wxButton(animPanel, wxID_CANCEL, "Cancel");
        animCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (frame)
                frame->CancelAIRequests(this);
        });
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        column->Add(animCtrl, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(4));
        column->Add(animText, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM,
                    FromDIP(4));
        column->Add(animCancel, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM,
                    FromDIP(4));
        animPanel->SetSizerAndFit(column);
    }
    // Centred in the window as it is now; a second request while the first waits keeps the one
    // panel, still playing.
    const wxSize client = GetClientSize();
    const wxSize panel = animPanel->GetSize();
    animPanel->Move((client.x - panel.x) / 2, (client.y - panel.y) / 2);
    animPanel->Show();
    if (!animCtrl->IsPlaying())
        animCtrl->Play();
    animPanel->Raise();
    animPanel->Refresh();
    Update();
}

void PlexaraCanvas::HideAnim() {
    if (!animPanel)
        return;
    animCtrl->Stop();
    animPanel->Hide();
    animPanel->Destroy();
    animPanel = nullptr;
    animCtrl = nullptr;
    animText = nullptr;
    animCancel = nullptr;
    Refresh();
}
