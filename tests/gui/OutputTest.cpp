// Every way out of the program shows what the screen shows. One table of cases: each output of
// the fixture model (tests/fixtures/outputs.pxm, holding every kind of object) is rendered back
// to pixels — the toolkit's image loaders for pictures, rsvg-convert for SVG, pdftoppm for PDF —
// and its dark pixels (outlines, arrows, texts) are compared with the PNG export's.

#include "support/CanvasFixture.h"
#include "support/ScratchFolder.h"

#include "canvas/MyPrintout.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Line.h"
#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const wxString kFixture = PLEXARA_FIXTURES "/outputs.pxm";

struct Folder : ScratchFolder {
    ~Folder() {
        // PLEXARA_KEEP_OUTPUTS=dir keeps every output made, to be looked at.
        if (const char* keep = std::getenv("PLEXARA_KEEP_OUTPUTS"))
            std::system(("cp -r " + path + "/. " + keep).c_str());
    }
};

int Shell(const wxString& command) {
    return std::system(command.utf8_str());
}

// The dark pixels of a picture (on white where it is transparent) and the box around them.
struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> dark;
    wxRect box;
    int count = 0;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && dark[y * w + x]; }
};

Mask DarkMask(const wxImage& image) {
    Mask m;
    if (!image.IsOk())
        return m;
    m.w = image.GetWidth();
    m.h = image.GetHeight();
    m.dark.assign(static_cast<size_t>(m.w) * m.h, 0);
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            double r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (image.HasAlpha()) {
                const double a = image.GetAlpha(x, y) / 255.0;
                r = r * a + 255 * (1 - a);
                g = g * a + 255 * (1 - a);
                b = b * a + 255 * (1 - a);
            } else if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                       image.GetGreen(x, y) == image.GetMaskGreen() &&
                       image.GetBlue(x, y) == image.GetMaskBlue()) {
                r = g = b = 255;
            }
            if (0.299 * r + 0.587 * g + 0.114 * b < 96) {
                m.dark[y * m.w + x] = 1;
                ++m.count;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    if (x1 >= 0)
        m.box = wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
    return m;
}

// The share of `a`'s dark pixels that have a dark pixel of `b` within `radius`, `a`'s dark box
// laid onto `b`'s (so that a picture of another size or place compares too).
double Covered(const Mask& a, const Mask& b, int radius) {
    if (a.count == 0 || b.count == 0 || a.box.width < 2 || a.box.height < 2)
        return 0;
    const double sx = double(b.box.width - 1) / (a.box.width - 1);
    const double sy = double(b.box.height - 1) / (a.box.height - 1);
    int hit = 0;
    for (int y = a.box.y; y <= a.box.GetBottom(); ++y)
        for (int x = a.box.x; x <= a.box.GetRight(); ++x) {
            if (!a.At(x, y))
                continue;
            const int bx = b.box.x + static_cast<int>(std::lround((x - a.box.x) * sx));
            const int by = b.box.y + static_cast<int>(std::lround((y - a.box.y) * sy));
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx)
                    found = b.At(bx + dx, by + dy);
            hit += found;
        }
    return double(hit) / a.count;
}

// Whether `picture` shows the same dark pixels as `reference`, both ways, within `radius`.
void ExpectSameDrawing(const wxImage& picture, const wxImage& reference, int radius,
                       double boxScale = 1.0) {
    ASSERT_TRUE(picture.IsOk()) << "the output could not be read back";
    const Mask p = DarkMask(picture), r = DarkMask(reference);
    ASSERT_GT(r.count, 1000) << "the reference shows almost nothing";
    ASSERT_GT(p.count, 0) << "the output is blank";
    // The same extent (at the scale expected), so nothing is cut off or missing at an edge.
    EXPECT_NEAR(p.box.width, r.box.width * boxScale, 4 + 0.01 * r.box.width * boxScale);
    EXPECT_NEAR(p.box.height, r.box.height * boxScale, 4 + 0.01 * r.box.height * boxScale);
    EXPECT_GT(Covered(p, r, radius), 0.93) << "dark pixels the reference lacks";
    EXPECT_GT(Covered(r, p, radius), 0.93) << "dark pixels of the reference missing";
}

wxImage ReadImage(const wxString& path) {
    wxLogNull quiet;
    return wxImage(path);
}

// An SVG drawn at `size` pixels.
wxImage ReadSvg(const wxString& path, const wxSize& size, const Folder& folder) {
    const wxString png = folder.File(wxFileName(path).GetName() + "-svg.png");
    if (Shell(wxString::Format("rsvg-convert -w %d -h %d -o '%s' '%s'", size.x, size.y, png,
                             path)) != 0)
        return wxImage();
    return ReadImage(png);
}

// The first page of a PDF drawn at `dpi`.
wxImage ReadPdf(const wxString& path, int dpi, const Folder& folder) {
    const wxString stem = folder.File(wxFileName(path).GetName() + "-pdf");
    if (Shell(wxString::Format("pdftoppm -r %d -singlefile -png '%s' '%s'", dpi, path, stem)) != 0)
        return wxImage();
    return ReadImage(stem + ".png");
}

// The page of `printout` as a printer on A4 landscape paper would print it, into a PDF file
// drawn by cairo: 72 points per inch, the whole paper printable.
bool PrintToPdf(MyPrintout& printout, const wxString& path) {
    const double w = 842, h = 595;  // A4 landscape, in points
    cairo_surface_t* surface = cairo_pdf_surface_create(path.utf8_str(), w, h);
    cairo_t* cr = cairo_create(surface);
    bool printed = false;
    {
        wxGraphicsContext* gc =
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        wxGCDC dc(gc);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(842, 595);
        printout.SetPageSizeMM(297, 210);
        printout.SetPaperRectPixels(wxRect(0, 0, 842, 595));
        printout.SetPPIPrinter(72, 72);
        printout.SetPPIScreen(96, 96);
        printed = printout.OnPrintPage(1);
        printout.SetDC(nullptr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return printed;
}

// The page of `printout` as the print preview shows it: the printer's page (A4 landscape at
// 600 dots per inch) drawn into a bitmap `width` pixels wide.
wxImage PreviewPage(MyPrintout& printout, int width) {
    const int pw = 7016, ph = 4961;  // A4 landscape at 600 dpi
    const wxSize size(width, width * ph / pw);
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPageSizePixels(pw, ph);
        printout.SetPageSizeMM(297, 210);
        printout.SetPaperRectPixels(wxRect(0, 0, pw, ph));
        printout.SetPPIPrinter(600, 600);
        printout.SetPPIScreen(96, 96);
        EXPECT_TRUE(printout.OnPrintPage(1));
        printout.SetDC(nullptr);
    }
    return bitmap.ConvertToImage();
}

class Outputs : public ::testing::Test {
protected:
    void SetUp() override {
        wxInitAllImageHandlers();
        ASSERT_EQ(Shell("command -v rsvg-convert >/dev/null && command -v pdftoppm >/dev/null"), 0)
            << "rsvg-convert and pdftoppm are needed (scripts/deps.sh installs them)";
        ASSERT_TRUE(canvas->LoadModel(kFixture, true));
        canvas->SetZoom(1.0);
        canvas->Scroll(0, 0);
    }

    // The fixture in a window large enough to show it whole at 100 %.
    CanvasWindow window{wxSize(1500, 1000)};
    PlexaraCanvas* canvas = window.canvas;
    Folder folder;
};

}  // namespace

TEST_F(Outputs, TheFixtureHoldsEveryKindAndFitsTheWindow) {
    std::set<wxString> kinds;
    int arrowStyles = 0, collapsed = 0, titledClusters = 0, notes = 0, links = 0;
    for (const Shape* s : canvas->Shapes()) {
        kinds.insert(s->ObjName);
        notes += !s->note.empty();
        links += s->HasLink();
    }
    for (const Cluster* c : canvas->Clusters()) {
        collapsed += !c->IsExpanded;
        titledClusters += !c->text.empty();
        for (const Shape* m : c->members)
            kinds.insert(m->ObjName);
    }
    for (const Arrow* a : canvas->Arrows())
        arrowStyles |= 1 << a->style;
    for (const char* kind : {"HEX", "FLATHEX", "RECTANGLE", "CIRCLE", "TITLE", "LINE"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_EQ(arrowStyles & 0xE, 0xE) << "straight, stairs and curved arrows";
    EXPECT_GE(collapsed, 1);
    EXPECT_GE(titledClusters, 2);
    EXPECT_GE(notes, 1);
    EXPECT_GE(links, 1);
    // The whole model is in view, so that the view's pictures and the print show all of it.
    const wxRect bounds = canvas->ModelBounds();
    EXPECT_TRUE(wxRect(canvas->GetClientSize()).Contains(bounds)) << bounds.x << "," << bounds.y
                                                                  << " " << bounds.width << "x"
                                                                  << bounds.height;
}

// Writes the fixture model again (run by hand, with --gtest_also_run_disabled_tests): hexagons
// of both kinds, a rectangle, a circle, a free title, a line, the three arrow routings, a titled
// cluster, a collapsed cluster, a note and a link, in solid colours with black outlines.
TEST(OutputFixture, DISABLED_Write) {
    CanvasWindow window(wxSize(1500, 1000));
    PlexaraCanvas* c = window.canvas;
    c->GetModel().SetSolidFill(true);
    Shape* hex = c->AddHexagon(150, 170);
    hex->text = "Pointy idea";
    Shape* flat = c->AddFlatHexagon(420, 170);
    flat->text = "Flat idea";
    flat->note = "A note about it";
    Shape* rect = c->AddRectangle(700, 160, 0);
    rect->text = "Only shape";
    rect->URL = "https://example.com/";
    Shape* circle = c->AddCircle(980, 170);
    circle->text = "Round";
    c->AddTitle("Free title", wxPoint(120, 20));
    Line* line = new Line(wxPoint(1150, 60), wxPoint(1350, 260), c);
    line->text = "a line";
    line->fillColor = *wxBLACK;
    c->GetModel().AddShape(line);
    auto join = [&](Shape* tail, Shape* head, int style, const wxString& label) {
        Arrow* a = new Arrow(tail, head, style);
        a->text = label;
        a->canvas = c;
        c->GetModel().AddArrow(a);
    };
    // A cluster with a title below, and a collapsed one.
    Shape* m1 = c->AddRectangle(200, 560, 0);
    m1->text = "Member one";
    Shape* m2 = c->AddHexagon(430, 570);
    m2->text = "Member two";
    auto group = [&](std::initializer_list<Shape*> members, const wxString& title, int style) {
        Cluster* g = new Cluster(wxPoint(0, 0), style);
        g->canvas = c;
        g->SetDefaults();
        g->text = title;
        wxRect box = members.begin()[0]->rect;
        for (Shape* m : members) {
            box.Union(m->rect);
            c->AddToCluster(g, m);
        }
        g->rect = box.Inflate(50, 50);
        c->GetModel().AddCluster(g);
        return g;
    };
    group({m1, m2}, "The cluster", 3);
    Shape* hidden = c->AddCircle(900, 600);
    hidden->text = "Hidden";
    Cluster* folded = group({hidden}, "Folded", 2);
    folded->Collapse();
    join(hex, flat, 1, "straight");
    join(flat, rect, 2, "stairs");
    join(rect, circle, 3, "curved");
    join(hex, m1, 1, "");
    ASSERT_TRUE(c->ModelFault().empty()) << c->ModelFault();
    ASSERT_TRUE(c->SaveModel(kFixture));
}

// The table: every output, read back to pixels, shows the PNG export's drawing.
TEST_F(Outputs, EveryOutputShowsWhatThePngExportShows) {
    wxString error;
    // The references: the PNG export of the whole model, and of a selection.
    ASSERT_TRUE(canvas->ExportModel(folder.File("reference.png"), 1.0, false, &error)) << error;
    const wxImage reference = ReadImage(folder.File("reference.png"));
    ASSERT_TRUE(reference.IsOk());
    const wxRect area(wxPoint(0, 0), reference.GetSize());

    Shape* chosen = nullptr;
    Cluster* group = nullptr;
    for (Shape* s : canvas->Shapes())
        if (s->ObjName == "HEX" && !chosen)
            chosen = s;
    for (Cluster* c : canvas->Clusters())
        if (c->IsExpanded && !group)
            group = c;
    ASSERT_TRUE(chosen && group);
    auto selectSome = [&] {
        canvas->ClearSelection();
        canvas->Select(chosen);
        canvas->Select(group);
    };
    selectSome();
    ASSERT_TRUE(canvas->ExportModel(folder.File("selection-reference.png"), 1.0, true, &error))
        << error;
    const wxImage selectionReference = ReadImage(folder.File("selection-reference.png"));
    ASSERT_TRUE(selectionReference.IsOk());
    EXPECT_LT(DarkMask(selectionReference).count, DarkMask(reference).count * 0.8)
        << "the selection leaves the rest out";
    canvas->ClearSelection();

    struct Case {
        const char* what;
        const char* file;
        std::function<bool(const wxString& path, wxString* error)> write;
        std::function<wxImage(const wxString& path)> read;
        const wxImage* compareWith;
        int radius;
    };
    auto view = [&](wxBitmapType type) {
        return [this, type](const wxString& path, wxString* e) {
            return canvas->SaveViewPicture(path, type, e);
        };
    };
    auto whole = [&](bool selection) {
        return [this, selection, &selectSome](const wxString& path, wxString* e) {
            if (selection)
                selectSome();
            const bool ok = canvas->ExportModel(path, 1.0, selection, e);
            canvas->ClearSelection();
            return ok;
        };
    };
    auto picture = [](const wxString& path) { return ReadImage(path); };
    auto svgAt = [&](const wxImage& like) {
        return [&, size = like.GetSize()](const wxString& path) {
            return ReadSvg(path, size, folder);
        };
    };
    auto pdf = [&](const wxString& path) { return ReadPdf(path, 72, folder); };

    const std::vector<Case> cases = {
        {"view as BMP", "view.bmp", view(wxBITMAP_TYPE_BMP), picture, &reference, 1},
        {"view as GIF", "view.gif", view(wxBITMAP_TYPE_GIF), picture, &reference, 1},
        {"view as JPEG", "view.jpg", view(wxBITMAP_TYPE_JPEG), picture, &reference, 2},
        {"view as XPM", "view.xpm", view(wxBITMAP_TYPE_XPM), picture, &reference, 1},
        {"view as TIFF", "view.tif", view(wxBITMAP_TYPE_TIFF), picture, &reference, 1},
        {"view as PNG", "view.png", view(wxBITMAP_TYPE_PNG), picture, &reference, 1},
        {"model as PNG", "model.png", whole(false), picture, &reference, 1},
        {"model as SVG", "model.svg", whole(false), svgAt(reference), &reference, 2},
        {"model as PDF", "model.pdf", whole(false), pdf, &reference, 2},
        {"selection as PNG", "selection.png", whole(true), picture, &selectionReference, 1},
        {"selection as SVG", "selection.svg", whole(true), svgAt(selectionReference),
         &selectionReference, 2},
        {"selection as PDF", "selection.pdf", whole(true), pdf, &selectionReference, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = folder.File(c.file);
        ASSERT_TRUE(c.write(path, &error)) << error;
        ExpectSameDrawing(c.read(path), *c.compareWith, c.radius);
    }

    // The print of the visible part (here the whole model), as a printer prints it to a PDF
    // file, shows the drawing enlarged to the page within its margins, like its preview.
    SCOPED_TRACE("print");
    MyPrintout printout("print", canvas);
    ASSERT_TRUE(PrintToPdf(printout, folder.File("print.pdf")));
    const int dpi = 144;
    const wxImage printed = ReadPdf(folder.File("print.pdf"), dpi, folder);
    ASSERT_TRUE(printed.IsOk());
    const Mask page = DarkMask(printed);
    // 15 mm margins on every side: nothing printed there.
    const int margin = static_cast<int>(15 / 25.4 * dpi);
    ASSERT_GT(page.count, 0) << "the page is blank";
    EXPECT_GE(page.box.x, margin - 1);
    EXPECT_GE(page.box.y, margin - 1);
    EXPECT_LE(page.box.GetRight(), printed.GetWidth() - margin);
    EXPECT_LE(page.box.GetBottom(), printed.GetHeight() - margin);
    const wxRect2DDouble visible = MyPrintout::VisibleArea(*canvas);
    const double scale = MyPrintout::FitScale(
        wxRect(0, 0, printed.GetWidth() - 2 * margin, printed.GetHeight() - 2 * margin), visible);
    ExpectSameDrawing(printed, reference, 3, scale);

    // The preview, drawn as the preview window draws it, is the same page.
    const wxImage preview = PreviewPage(printout, printed.GetWidth());
    ExpectSameDrawing(preview, printed, 2);
    const Mask shown = DarkMask(preview);
    EXPECT_NEAR(shown.box.x, page.box.x, 3);
    EXPECT_NEAR(shown.box.y, page.box.y, 3);
}

// A picture write that fails leaves the old file as it was, in every format.
TEST_F(Outputs, AFailedWriteLeavesTheOldFile) {
    wxString error;
    const wxString path = folder.File("kept.tif");
    {
        wxFFile old(path, "wb");
        old.Write(wxString("old content"));
    }
    // A folder that cannot be written to: the picture is refused, the old file is kept.
    ASSERT_EQ(chmod(folder.path.utf8_str(), 0555), 0);
    const bool root = access(folder.path.utf8_str(), W_OK) == 0;
    if (!root) {
        EXPECT_FALSE(canvas->SaveViewPicture(path, wxBITMAP_TYPE_TIFF, &error));
        EXPECT_FALSE(canvas->ExportModel(folder.File("new.pdf"), 1.0, false, &error));
        EXPECT_FALSE(wxFileExists(folder.File("new.pdf")));
    }
    chmod(folder.path.utf8_str(), 0755);
    // A target that is a folder cannot be replaced: nothing else changes.
    wxFileName::Mkdir(folder.File("taken.gif"));
    EXPECT_FALSE(canvas->SaveViewPicture(folder.File("taken.gif"), wxBITMAP_TYPE_GIF, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(wxDirExists(folder.File("taken.gif")));
    wxFFile in(path, "rb");
    wxString text;
    in.ReadAll(&text);
    EXPECT_EQ(text, "old content");
    // No temporary file is left beside them.
    wxArrayString files;
    wxDir::GetAllFiles(folder.path, &files, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
}
