// Far out, the first paint after a zoom step shows the last picture scaled while the new one is
// drawn at the paint after it: what that first paint costs, every hexagon in view.

#include "canvas/PaintCache.h"
#include "canvas/PlexaraCanvas.h"
#include "model/Hex.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>

namespace {

void BM_ZoomStepPreview(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    PlexaraCanvas* canvas = new PlexaraCanvas(window);
    canvas->ApplyDefaults();
    window->SetClientSize(1200, 900);
    canvas->SetSize(1200, 900);
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * 151.0 / 173.0))));
    for (int i = 0; i < n; ++i) {
        const int row = i / columns, col = i % columns;
        Shape* s = new Hex(wxPoint(100 + col * 173 + (row % 2) * 86, 100 + row * 151), 0, canvas);
        s->number = canvas->GetModel().TakeNumber();
        s->text = wxString::Format("Idea number %d with words", i);
        canvas->GetModel().AddShape(s);
    }
    canvas->CountRevision();
    canvas->UpdateScrollArea();
    canvas->ZoomToFit();
    canvas->zoomTimer->Stop();
    canvas->SetZoom(canvas->zoomTarget);
    canvas->Scroll(canvas->animTargetView.x, canvas->animTargetView.y);
    const double fitted = canvas->Zoom();
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    canvas->PaintModel(dc);  // the picture of the fitted view
    // Steps in and further in by turns: the picture stays that of the fitted view, so every
    // paint is a preview of a view not shown yet.
    bool shown = true;
    int i = 0;
    for (auto _ : state) {
        canvas->SetZoom(fitted * (i++ % 2 ? 1.44 : 1.2));
        dc.SetDeviceOrigin(0, 0);
        canvas->DoPrepareDC(dc);
        shown = shown && canvas->paintPicture->PaintPreview(*canvas, dc);
    }
    if (!shown)
        state.SkipWithError("no preview was shown");
    state.SetLabel(wxString::Format("%d shapes, zoom %.3f", n, fitted).ToStdString());
    window->Destroy();
}
BENCHMARK(BM_ZoomStepPreview)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
