#pragma once
// The canvas, noting what each event asked to have painted again, as the paint event would get
// it in its update region.

#include "canvas/PlexaraCanvas.h"

#include <wx/dc.h>

class RecordingCanvas : public PlexaraCanvas {
public:
    using PlexaraCanvas::PlexaraCanvas;
    wxRect damage;
    bool everything = false;

    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override {
        if (rect)
            damage.Union(*rect);
        else
            everything = true;
        PlexaraCanvas::Refresh(eraseBackground, rect);
    }
    // Paints what was asked for since the last paint, clipped as a paint event is.
    void PaintDamage(wxDC& dc) {
        if (!everything && !damage.IsEmpty())
            dc.SetDeviceClippingRegion(damage);
        PaintModel(dc);
        dc.DestroyClippingRegion();
        damage = wxRect();
        everything = false;
    }
};
