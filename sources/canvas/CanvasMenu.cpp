// The right button's menus, distilling clusters into a new model, pictures of the view and of
// the whole model, the ribbon's colours and the properties dialog.

#include "canvas/PlexaraCanvas.h"
#include "dialogs/PropertyDlg.h"
#include "dialogs/SaveFileDlg.h"
#include "frame/CommandIds.h"
#include "frame/PlexaraFrame.h"
#include "services/ExternalOpen.h"
#include "services/SafeFile.h"
#include "services/TextClean.h"
#include "shapes/Arrow.h"
#include "shapes/Cluster.h"
#include "shapes/Shape.h"

#include <wx/checkbox.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/wfstream.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Command identifiers of the edit menu, answered by the main window.
constexpr int kCut = 5031, kCopy = 5032, kPaste = 5033;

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

void ReportSaveFailure(wxWindow* parent, const wxString& error) {
    wxMessageBox(wxString::Format("The picture could not be saved.\n%s", error), "Error",
                 wxOK | wxICON_ERROR, parent);
}

// Writes an image through the one safe way of writing files.
bool SaveImage(const wxImage& image, const wxString& path, wxBitmapType type, wxString* error) {
    if (!image.IsOk()) {
        if (error)
            *error = "There is nothing to save.";
        return false;
    }
    wxImage copy = image;
    // GIF holds at most 256 colours; the handler reduces them itself when told it may.
    return SafeFile::Write(
        path, [&](wxOutputStream& out) { return copy.SaveFile(out, type); }, error);
}

// While a picture of the whole model is drawn: no selection marks, and the shapes measure
// their texts at the picture's scale. Everything is as it was afterwards.
class PictureState {
public:
    PictureState(PlexaraCanvas& canvas, double scale)
        : canvas(canvas), selection(canvas.selection), zoom(canvas.zoom) {
        canvas.ClearSelection();
        canvas.zoom = scale;
    }
    ~PictureState() {
        canvas.zoom = zoom;
        for (Shape* s : selection)
            canvas.Select(s);
    }

private:
    PlexaraCanvas& canvas;
    std::vector<Shape*> selection;
    double zoom;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The right button

void PlexaraCanvas::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    // A right click while typing keeps the text first, as any other command does.
    if (editingText || editedShape)
        EndTextEdit();
    wxPoint p = event.GetPosition();
    DeviceToLogical(p);
    startPoint = p;
    Shape* s = FindShapeAt(p);
    if (s) {
        ShowShapeMenu(s, event.GetPosition());
        return;
    }
    wxMenu menu;
    menu.Append(kPaste, "Paste");
    menu.AppendSeparator();
    if (popupMenu)
        popupMenu(menu, event.GetPosition());
    else
        PopupMenu(&menu, event.GetPosition());
    SetMode(ID_SELECTION);
}

void PlexaraCanvas::ShowShapeMenu(Shape* s, const wxPoint& position) {
    if (!s)
        return;
    // The menu acts on the selection, which now ends with the object clicked.
    SelectLast(s);
    Refresh();
    wxMenu menu;
    menu.Append(kCopy, "Copy");
    menu.Append(kCut, "Cut");
    menu.Append(ID_DELETE, "Delete");
    menu.AppendSeparator();
    menu.Append(ID_LINK, "Add a link");
    menu.Append(ID_BREAK_LINK, "Break a link");
    menu.Append(ID_ADD_NOTE, "Add a note");
    menu.Append(ID_DELETE_NOTE, "Erase a note");
    menu.AppendSeparator();
    menu.Append(ID_PROPERTIES, "Edit properties...");
    if (popupMenu)
        popupMenu(menu, position);
    else
        PopupMenu(&menu, position);
    SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// Distill

void PlexaraCanvas::Distill() {
    if (clusters.empty()) {
        wxMessageBox("Nothing to distill !", "Distill", wxOK | wxICON_ERROR);
        return;
    }
    const bool anyTitle = std::any_of(clusters.begin(), clusters.end(),
                                      [](const Cluster* c) { return c && !c->text.empty(); });
    if (!anyTitle) {
        wxMessageBox("Cluster  has no text !\nNothing to distill.", "Distill");
        return;
    }
    if (!frame)
        return;
    PlexaraCanvas* distilled = frame->CreateCanvas();
    if (!distilled)
        return;
    int x = FromDIP(150), y = FromDIP(150);
    for (const Cluster* c : clusters) {
        if (c && !c->text.empty()) {
            distilled->Edit([&] {
                Shape* h = distilled->AddHexagon(x, y);
                h->text = c->text;
                // A link back to the model it was distilled from.
                h->fileName = fileName;
            });
        }
        // Untitled clusters leave their place in the row empty.
        if (distilled->GetClientSize().y < y)
            y += 200;
        x += 200;
    }
    frame->AddModelPage(distilled, "Distill from " + wxFileName(fileName).GetName(), false);
    distilled->SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// Pictures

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
    if (!SaveImage(VisibleView().ConvertToImage(), path, static_cast<wxBitmapType>(type), &error))
        ReportSaveFailure(this, error);
}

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
    for (const Arrow* a : arrows)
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
    for (const Shape* s : shapes)
        add(s);
    for (const Cluster* c : clusters)
        add(c);
    for (const Arrow* a : arrows)
        add(a);
    if (!area.IsEmpty())
        area.Inflate(FromDIP(20));
    return area;
}

void PlexaraCanvas::PaintArea(wxDC& dc, const wxRect& area, double scale,
                              const std::unordered_set<const Shape*>* only) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    PictureState state(*this, scale);
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(scale, scale);
    dc.SetLogicalOrigin(area.x, area.y);
    DrawObjects(dc, false, only);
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

bool PlexaraCanvas::ExportModel(const wxString& path, double scale, bool selectionOnly,
                                wxString* error) {
    auto fail = [&](const wxString& why) {
        if (error)
            *error = why;
        return false;
    };
    const wxString ext = wxFileName(path).GetExt().Lower();
    const std::unordered_set<const Shape*> chosen =
        selectionOnly ? SelectionPictureObjects() : std::unordered_set<const Shape*>();
    const std::unordered_set<const Shape*>* only = selectionOnly ? &chosen : nullptr;
    const wxRect area = PictureArea(only);
    if (area.IsEmpty())
        return fail(selectionOnly ? "Nothing is selected." : "The model is empty.");

    if (ext == "png") {
        const wxBitmap picture = ModelPicture(scale, selectionOnly);
        if (!picture.IsOk())
            return fail("The picture is too large at this scale.");
        return SaveImage(picture.ConvertToImage(), path, wxBITMAP_TYPE_PNG, error);
    }
    if (ext == "svg") {
        // Drawn at full size into a temporary file first, then written safely over the target.
        const wxString temporary = wxFileName::CreateTempFileName("plexara-svg");
        {
            wxSVGFileDC dc(temporary, area.width, area.height, 72, "PlexaraPro model");
            if (!dc.IsOk()) {
                wxRemoveFile(temporary);
                return fail("The drawing could not be made.");
            }
            PaintArea(dc, area, 1.0, only);
        }
        wxFFileInputStream in(temporary);
        const bool ok = in.IsOk() && SafeFile::Write(
                                         path,
                                         [&](wxOutputStream& out) {
                                             out.Write(in);
                                             return in.GetLastError() == wxSTREAM_EOF ||
                                                    in.GetLastError() == wxSTREAM_NO_ERROR;
                                         },
                                         error);
        wxRemoveFile(temporary);
        return ok;
    }
    if (ext == "pdf") {
        // A page the size of the model, in points, drawn by cairo into memory.
        std::string bytes;
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
            [](void* closure, const unsigned char* data, unsigned int length) {
                static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data),
                                                           length);
                return CAIRO_STATUS_SUCCESS;
            },
            &bytes, area.width, area.height);
        cairo_t* cr = cairo_create(surface);
        {
            wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
            wxGraphicsContext* gc =
                renderer ? renderer->CreateContextFromNativeContext(cr) : nullptr;
            if (!gc) {
                cairo_destroy(cr);
                cairo_surface_destroy(surface);
                return fail("The drawing could not be made.");
            }
            wxGCDC dc(gc);
            PaintArea(dc, area, 1.0, only);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            return fail(cairo_status_to_string(status));
        return SafeFile::Write(path, bytes.data(), bytes.size(), error);
    }
    return fail("Choose a PNG, SVG or PDF file.");
}

void PlexaraCanvas::ExportModelDialog() {
    if (shapes.empty() && clusters.empty())
        return;
    const wxString path = AskSavePath(
        this, "Export the whole model", "",
        "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf", "png");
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
    const bool selectionOnly =
        !selection.empty() &&
        wxMessageBox("Export only the selected shapes?", "Export the whole model",
                     wxYES_NO | wxICON_QUESTION, this) == wxYES;
    wxString error;
    if (!ExportModel(path, scale, selectionOnly, &error))
        ReportSaveFailure(this, error);
}

// ---------------------------------------------------------------------------------------------
// Colours from the ribbon

void PlexaraCanvas::SetShapesColour(const wxColour& colour) {
    defaultFillColour = colour;
    const bool changes = std::any_of(selection.begin(), selection.end(),
                                     [&](const Shape* s) { return s && s->fillColor != colour; });
    // Recolouring is a change of the model, one step back however many objects it paints.
    if (changes)
        Edit([&] {
            for (Shape* s : selection)
                if (s)
                    s->fillColor = colour;
        });
    Refresh();
}

void PlexaraCanvas::SetTextColour(const wxColour& colour) {
    defaultTextColour = colour;
    const bool changes = std::any_of(selection.begin(), selection.end(),
                                     [&](const Shape* s) { return s && s->textColor != colour; });
    if (changes)
        Edit([&] {
            for (Shape* s : selection)
                if (s)
                    s->textColor = colour;
        });
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Properties

void PlexaraCanvas::EditProperties() {
    // The object the menu was opened on, or the one chosen last.
    Shape* s = LastSelected();
    if (!s)
        return;
    PropertyDlg dialog(this, s);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const PropertyChanges change = ReadPropertyDialog(dialog, *s);
    auto everyShape = [this](const auto& apply) {
        for (Shape* o : shapes)
            if (o)
                apply(o);
        for (Cluster* c : clusters)
            if (c)
                for (Shape* m : c->members)
                    if (m)
                        apply(m);
    };
    const bool spreadColour = dialog.applyColourCheck->GetValue();
    const bool spreadFont = dialog.applyFontCheck->GetValue();
    bool spreadChanges = false;
    if (spreadColour)
        everyShape([&](Shape* o) { spreadChanges |= o->fillColor != change.fillColour; });
    if (spreadFont)
        everyShape([&](Shape* o) {
            spreadChanges |= o->ObjName != "TITLE" && o->fontsize != change.fontSize;
        });
    // OK on what was left as it was is no change to the model.
    if (!change.Differs(*s) && !spreadChanges)
        return;
    // One step back covers the whole dialog, the spreading over the model included.
    Edit([&] {
        change.ApplyTo(*s);
        if (spreadColour)
            everyShape([&](Shape* o) { o->fillColor = change.fillColour; });
        if (spreadFont)
            everyShape([&](Shape* o) {
                if (o->ObjName != "TITLE")
                    o->fontsize = change.fontSize;
            });
    });
    Refresh();
}

PlexaraCanvas::PropertyChanges PlexaraCanvas::ReadPropertyDialog(const PropertyDlg& dialog,
                                                                 const Shape& s) {
    PropertyChanges c;
    // What the person left alone comes back exactly as it was: a picker may give back the
    // colour without its opacity, a spin control only what it can show.
    auto sameColour = [](const wxColour& a, const wxColour& b) {
        return a.IsOk() == b.IsOk() &&
               (!a.IsOk() ||
                (a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue()));
    };
    c.fillColour = sameColour(dialog.fillColour, s.fillColor) ? s.fillColor : dialog.fillColour;
    c.textColour = sameColour(dialog.textColour, s.textColor) ? s.textColor : dialog.textColour;
    c.text = CleanText(dialog.idea);
    c.note = CleanText(dialog.noteText);
    c.fontSize = dialog.fontSpin->GetValue();
    c.numberFontSize = dialog.numberSpin->GetValue();
    // The link field shows the file name, or the web address when there is no file name. An
    // edited link replaces both: a web address is opened in the browser, anything else as a
    // file, so that what a double click opens is what was typed.
    const wxString shown = !s.fileName.empty() ? s.fileName : s.URL;
    c.fileName = s.fileName;
    c.url = s.URL;
    if (dialog.link != shown) {
        const wxString link = wxString(dialog.link).Trim().Trim(false);
        c.fileName.clear();
        c.url.clear();
        if (ExternalOpen::IsWebAddress(link))
            c.url = link;
        else
            c.fileName = link;
    }
    return c;
}

bool PlexaraCanvas::PropertyChanges::Differs(const Shape& s) const {
    return s.fillColor != fillColour || s.textColor != textColour || s.text != text ||
           s.note != note || s.fileName != fileName || s.URL != url || s.fontsize != fontSize ||
           s.numberfontsize != numberFontSize;
}

void PlexaraCanvas::PropertyChanges::ApplyTo(Shape& s) const {
    s.fillColor = fillColour;
    s.textColor = textColour;
    s.text = text;
    s.note = note;
    s.fileName = fileName;
    s.URL = url;
    s.fontsize = fontSize;
    s.numberfontsize = numberFontSize;
}
