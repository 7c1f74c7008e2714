// Every way the model leaves the program as a picture: the view saved as a picture, the whole
// model (or the selection) exported as a picture, SVG or PDF, and the printed page with its
// preview. All of them draw through DrawForOutput, each object through its own Draw, and never
// through the window's paint caches (PaintCache.cpp) or its simplified far-out drawing.

#include "canvas/PlexaraCanvas.h"
#include "dialogs/SaveFileDlg.h"
#include "services/SafeFile.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

struct PictureKind {
    int type;
    const char* filter;
    const char* extension;
};

const PictureKind kPictureKinds[] = {
    {wxBITMAP_TYPE_BMP, "BMP files (*.bmp)|*.bmp", "bmp"},
    {wxBITMAP_TYPE_XPM, "XPM files (*.xpm)|*.xpm", "xpm"},
    {wxBITMAP_TYPE_TIFF, "TIFF files (*.tif)|*.tif", "tif"},
    {wxBITMAP_TYPE_GIF, "GIF files (*.gif)|*.gif", "gif"},
    {wxBITMAP_TYPE_PNG, "PNG files (*.png)|*.png", "png"},
    {wxBITMAP_TYPE_JPEG, "JPEG files (*.jpg)|*.jpg", "jpg"},
};

const PictureKind* KindOf(int type) {
    for (const PictureKind& k : kPictureKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

// The kinds of file the whole model is exported as, by extension: pictures drawn into a bitmap
// and written by the toolkit's image handlers, or drawings made by a cairo surface. A new kind
// is one more row (and, for a new kind of drawing, one more surface maker).
using SurfaceMaker = cairo_surface_t* (*)(cairo_write_func_t, void*, double, double);

cairo_surface_t* MakeSvgSurface(cairo_write_func_t write, void* closure, double w, double h) {
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(write, closure, w, h);
    // Sized in pixels, as the PNG export of the same model at 100 %.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    return surface;
}

cairo_surface_t* MakePdfSurface(cairo_write_func_t write, void* closure, double w, double h) {
    return cairo_pdf_surface_create_for_stream(write, closure, w, h);
}

struct ExportKind {
    const char* extension;
    wxBitmapType picture;  // wxBITMAP_TYPE_INVALID for drawings
    SurfaceMaker drawing;  // null for pictures
};

const ExportKind kExportKinds[] = {
    {"png", wxBITMAP_TYPE_PNG, nullptr},   {"svg", wxBITMAP_TYPE_INVALID, MakeSvgSurface},
    {"pdf", wxBITMAP_TYPE_INVALID, MakePdfSurface},
    {"bmp", wxBITMAP_TYPE_BMP, nullptr},   {"gif", wxBITMAP_TYPE_GIF, nullptr},
    {"jpg", wxBITMAP_TYPE_JPEG, nullptr},  {"jpeg", wxBITMAP_TYPE_JPEG, nullptr},
    {"tif", wxBITMAP_TYPE_TIFF, nullptr},  {"tiff", wxBITMAP_TYPE_TIFF, nullptr},
    {"xpm", wxBITMAP_TYPE_XPM, nullptr},
};

const ExportKind* ExportKindOf(const wxString& extension) {
    for (const ExportKind& k : kExportKinds)
        if (extension.IsSameAs(k.extension, false))
            return &k;
    return nullptr;
}

void ReportSaveFailure(wxWindow* parent, const wxString& error) {
    wxMessageBox(wxString::Format("The picture could not be saved.\n%s", error), "Error",
                 wxOK | wxICON_ERROR, parent);
}

// A stream into memory that can seek (the TIFF writer needs that) and grows in steps that keep
// many small writes cheap (the XPM writer writes a few bytes at a time).
class BytesOutputStream : public wxOutputStream {
public:
    const std::string& Bytes() const { return bytes; }
    bool IsSeekable() const override { return true; }
    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(bytes.size()); }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        if (at + size > bytes.size())
            bytes.resize(at + size);  // a seek past the end leaves zeros between
        bytes.replace(at, size, static_cast<const char*>(buffer), size);
        at += size;
        return size;
    }
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override {
        const wxFileOffset base = mode == wxFromStart     ? 0
                                  : mode == wxFromCurrent ? static_cast<wxFileOffset>(at)
                                                          : GetLength();
        if (base + offset < 0)
            return wxInvalidOffset;
        at = static_cast<size_t>(base + offset);
        return static_cast<wxFileOffset>(at);
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(at); }

private:
    std::string bytes;
    size_t at = 0;
};

// The image in the bytes of a file of `type`, encoded in memory, with the colours reduced to 256
// for GIF.
bool EncodeImage(const wxImage& image, wxBitmapType type, BytesOutputStream& out,
                 wxString* error) {
    auto fail = [&](const wxString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!image.IsOk())
        return fail("There is nothing to save.");
    wxImage copy = image;
    if (type == wxBITMAP_TYPE_GIF) {
        wxImage reduced;
        wxPalette* palette = nullptr;
        if (!wxQuantize::Quantize(copy, reduced, &palette, 256, nullptr,
                                  wxQUANTIZE_FILL_DESTINATION_IMAGE) ||
            !palette)
            return fail("The picture's colours could not be reduced to 256.");
        reduced.SetPalette(*palette);
        delete palette;
        copy = reduced;
    }
    // The handlers' own complaints would open message boxes; the caller reports one failure.
    wxLogNull quiet;
    if (!copy.SaveFile(out, type))
        return fail("The picture could not be encoded in this format.");
    return true;
}

// Writes an image through the one safe way of writing files: all or nothing.
bool SaveImage(const wxImage& image, const wxString& path, wxBitmapType type, wxString* error) {
    BytesOutputStream out;
    if (!EncodeImage(image, type, out, error))
        return false;
    return SafeFile::Write(path, out.Bytes().data(), out.Bytes().size(), error);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The drawing every output shares

void PlexaraCanvas::DrawForOutput(wxDC& dc, wxGraphicsContext& gc, double scale,
                                  const std::unordered_set<const Shape*>* only) {
    // No selection marks, and the texts measured at the output's scale.
    const DrawContext ctx = OutputContext(scale);
    ForEachInDrawingOrder([&](Shape* s) {
        if (!only || only->count(s))
            s->Draw(dc, &gc, ctx);
    });
}

void PlexaraCanvas::PaintArea(wxDC& dc, const wxRect& area, double scale,
                              const std::unordered_set<const Shape*>* only) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(scale, scale);
    dc.SetLogicalOrigin(area.x, area.y);
    // The DC's own graphics context where it has one (memory DCs, the drawings' DCs), so that
    // texts drawn through the DC and outlines drawn through the context land in one place.
    std::unique_ptr<wxGraphicsContext> owned;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) {
        owned.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
        gc = owned.get();
    }
    if (gc)
        DrawForOutput(dc, *gc, scale, only);
}

bool PlexaraCanvas::PrintArea(wxDC& dc, const wxRect& page, const wxRect2DDouble& visible) {
    if (!dc.IsOk() || page.width <= 0 || page.height <= 0 || !(visible.m_width > 0) ||
        !(visible.m_height > 0))
        return false;
    const double s = std::min(page.width / visible.m_width, page.height / visible.m_height);
    if (!(s > 0) || !std::isfinite(s))
        return false;
    // From here on the DC counts in its device units: the page's.
    dc.SetUserScale(1, 1);
    dc.SetLogicalOrigin(0, 0);
    dc.SetDeviceOrigin(0, 0);
    // A DC without a graphics context of its own (a printer's) is drawn on through one made
    // for it, wrapped in a DC again, so that every page is drawn as a preview's page is.
    std::unique_ptr<wxGCDC> wrapper;
    wxDC* out = &dc;
    if (!dc.GetGraphicsContext()) {
        wxGraphicsContext* gc = wxGraphicsContext::CreateFromUnknownDC(dc);
        if (!gc)
            return false;
        wrapper.reset(new wxGCDC(gc));
        out = wrapper.get();
    }
    wxGraphicsContext* gc = out->GetGraphicsContext();
    if (!gc)
        return false;
    out->SetUserScale(s, s);
    out->SetDeviceOrigin(page.x, page.y);
    const wxPoint corner(static_cast<int>(std::floor(visible.m_x)),
                         static_cast<int>(std::floor(visible.m_y)));
    out->SetLogicalOrigin(corner.x, corner.y);
    // Only the part shown, as the window shows it: what reaches out of it is cut at its edge.
    const int w = static_cast<int>(std::ceil(visible.m_width + (visible.m_x - corner.x)));
    const int h = static_cast<int>(std::ceil(visible.m_height + (visible.m_y - corner.y)));
    out->SetClippingRegion(wxRect(corner, wxSize(w, h)));
    DrawForOutput(*out, *gc, s, nullptr);
    out->DestroyClippingRegion();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The view as a picture

wxBitmap PlexaraCanvas::VisibleView() {
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return wxBitmap();
    // Drawn as the window draws itself, not copied from the screen: what covers the window
    // (another window, a closing dialog) is not part of it.
    wxBitmap bitmap(client, 24);
    {
        wxMemoryDC dc(bitmap);
        PaintModel(dc, false);
    }
    return bitmap;
}

bool PlexaraCanvas::SaveViewPicture(const wxString& path, int type, wxString* error) {
    return SaveImage(VisibleView().ConvertToImage(), path, static_cast<wxBitmapType>(type), error);
}

void PlexaraCanvas::SaveAsPicture(int type) {
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    const PictureKind* kind = KindOf(type);
    const wxString path = AskSavePath(this, "Save as a Picture", "", kind ? kind->filter : "",
                                      kind ? kind->extension : "");
    if (path.empty())
        return;
    wxString error;
    if (!SaveViewPicture(path, type, &error))
        ReportSaveFailure(this, error);
}

// ---------------------------------------------------------------------------------------------
// The whole model

std::unordered_set<const Shape*> PlexaraCanvas::SelectionPictureObjects() const {
    std::unordered_set<const Shape*> chosen;
    for (const Shape* s : selection) {
        if (!s)
            continue;
        chosen.insert(s);
        if (s->ObjName == "CLUSTER")
            for (const Shape* m : static_cast<const Cluster*>(s)->members)
                chosen.insert(m);
    }
    for (const Arrow* a : Arrows())
        if (a && chosen.count(a->tailShape) && chosen.count(a->headShape))
            chosen.insert(a);
    return chosen;
}

wxRect PlexaraCanvas::PictureArea(const std::unordered_set<const Shape*>* only) const {
    wxRect area;
    auto add = [&](const Shape* s) {
        if (!s || (only && !only->count(s)))
            return;
        const wxRect r = s->Footprint();
        area = area.IsEmpty() ? r : area.Union(r);
    };
    for (const Shape* s : Shapes())
        add(s);
    for (const Cluster* c : Clusters())
        add(c);
    for (const Arrow* a : Arrows())
        add(a);
    if (!area.IsEmpty())
        area.Inflate(FromDIP(20));
    return area;
}

wxBitmap PlexaraCanvas::ModelPicture(double scale, bool selectionOnly) {
    const std::unordered_set<const Shape*> chosen =
        selectionOnly ? SelectionPictureObjects() : std::unordered_set<const Shape*>();
    const std::unordered_set<const Shape*>* only = selectionOnly ? &chosen : nullptr;
    const wxRect area = PictureArea(only);
    if (area.IsEmpty() || !(scale > 0))
        return wxBitmap();
    const double w = std::ceil(area.width * scale), h = std::ceil(area.height * scale);
    // Far past what an image viewer or the memory takes: refused rather than tried.
    if (w * h > 400e6)
        return wxBitmap();
    wxBitmap bitmap(static_cast<int>(w), static_cast<int>(h), 24);
    if (!bitmap.IsOk())
        return wxBitmap();
    {
        wxMemoryDC dc(bitmap);
        PaintArea(dc, area, scale, only);
    }
    return bitmap;
}

const std::vector<wxString>& PlexaraCanvas::ExportExtensions() {
    static const std::vector<wxString> extensions = [] {
        std::vector<wxString> list;
        for (const ExportKind& k : kExportKinds)
            list.push_back(k.extension);
        return list;
    }();
    return extensions;
}

bool PlexaraCanvas::ExportModel(const wxString& path, double scale, bool selectionOnly,
                                wxString* error) {
    auto fail = [&](const wxString& why) {
        if (error)
            *error = why;
        return false;
    };
    const ExportKind* kind = ExportKindOf(wxFileName(path).GetExt());
    if (!kind)
        return fail("Choose a PNG, SVG or PDF file (or BMP, GIF, JPEG, TIFF, XPM).");
    const std::unordered_set<const Shape*> chosen =
        selectionOnly ? SelectionPictureObjects() : std::unordered_set<const Shape*>();
    const std::unordered_set<const Shape*>* only = selectionOnly ? &chosen : nullptr;
    const wxRect area = PictureArea(only);
    if (area.IsEmpty())
        return fail(selectionOnly ? "Nothing is selected." : "The model is empty.");

    if (!kind->drawing) {
        const wxBitmap picture = ModelPicture(scale, selectionOnly);
        if (!picture.IsOk())
            return fail("The picture is too large at this scale.");
        return SaveImage(picture.ConvertToImage(), path, kind->picture, error);
    }

    // A drawing the size of the model, drawn by cairo into memory on a white ground, then
    // written safely over the target.
    std::string bytes;
    cairo_surface_t* surface = kind->drawing(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data),
                                                       length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes, area.width, area.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    bool drawn = false;
    if (wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer()) {
        if (wxGraphicsContext* gc = renderer->CreateContextFromNativeContext(cr)) {
            wxGCDC dc(gc);  // owns gc
            PaintArea(dc, area, 1.0, only);
            drawn = true;
        }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (!drawn)
        return fail("The drawing could not be made.");
    if (status != CAIRO_STATUS_SUCCESS)
        return fail(cairo_status_to_string(status));
    return SafeFile::Write(path, bytes.data(), bytes.size(), error);
}

void PlexaraCanvas::ExportModelDialog() {
    if (Shapes().empty() && Clusters().empty())
        return;
    // No extension given: the kind of the filter chosen in the dialog.
    const wxString path = AskSavePath(
        this, "Export the whole model", "",
        "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf", "");
    if (path.empty())
        return;
    double scale = 1.0;
    if (wxFileName(path).GetExt().IsSameAs("png", false)) {
        const long percent =
            wxGetNumberFromUser("Size of the picture, in percent of the model",
                                "Scale (%):", "Export the whole model", 100, 10, 800, this);
        if (percent < 0)
            return;
        scale = percent / 100.0;
    }
    bool selectionOnly = false;
    if (!selection.empty()) {
        wxMessageDialog question(this, "Export only the selected objects?",
                                 "Export the whole model",
                                 wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
        question.SetYesNoCancelLabels("Only the selection", "The whole model", "Cancel");
        const int answer = question.ShowModal();
        if (answer == wxID_CANCEL)
            return;
        selectionOnly = answer == wxID_YES;
    }
    wxString error;
    if (!ExportModel(path, scale, selectionOnly, &error))
        ReportSaveFailure(this, error);
}
