#pragma once
// A canvas in a shown top-level window, as the program has it, without the main window.

#include "canvas/PlexaraCanvas.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>

struct CanvasWindow {
    wxFrame* window;
    PlexaraCanvas* canvas;

    explicit CanvasWindow(const wxSize& size = wxSize(800, 600)) {
        window = new wxFrame(nullptr, wxID_ANY, "canvas test");
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        window->SetClientSize(size);
        canvas->SetSize(size);
        window->Show();
    }
    ~CanvasWindow() { window->Destroy(); }

    // The model painted the way the paint handler paints it, into a bitmap of `size`.
    wxImage Render(const wxSize& size = wxSize(800, 600)) const {
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            canvas->PaintModel(dc);
        }
        return bitmap.ConvertToImage();
    }
};

inline wxColour Pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

inline int Brightness(const wxColour& c) {
    return c.Red() + c.Green() + c.Blue();
}
