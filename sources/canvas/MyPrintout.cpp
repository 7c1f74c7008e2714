#include "canvas/MyPrintout.h"

#include "canvas/PlexaraCanvas.h"

#include <wx/cmndata.h>

#include <algorithm>
#include <cmath>

MyPrintout::MyPrintout(const wxString& title, PlexaraCanvas* c) : wxPrintout(title), canvas(c) {}

bool MyPrintout::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool MyPrintout::HasPage(int page) {
    return page == 1;
}

void MyPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

void MyPrintout::SetMargins(const wxPoint& topLeftMM, const wxPoint& bottomRightMM) {
    marginTopLeft = topLeftMM;
    marginBottomRight = bottomRightMM;
}

void MyPrintout::SetMargins(const wxPageSetupDialogData& pageSetup) {
    SetMargins(pageSetup.GetMarginTopLeft(), pageSetup.GetMarginBottomRight());
}

wxRect MyPrintout::PrintedArea() const {
    const wxDC* dc = GetDC();
    if (!dc)
        return wxRect();
    int dw = 0, dh = 0, pw = 0, ph = 0, ppiX = 0, ppiY = 0;
    dc->GetSize(&dw, &dh);
    GetPageSizePixels(&pw, &ph);
    GetPPIPrinter(&ppiX, &ppiY);
    if (pw <= 0 || ph <= 0) {
        pw = dw;
        ph = dh;
    }
    // A DC that does not know its size (one made on a drawing surface) is the printer's page.
    if (dw <= 0 || dh <= 0) {
        dw = pw;
        dh = ph;
    }
    if (pw <= 0 || ph <= 0)
        return wxRect();
    if (ppiX <= 0 || ppiY <= 0)
        ppiX = ppiY = 72;
    // In the printer's pixels: the paper (relative to the printable area's corner) less the
    // margins, within the printable area.
    wxRect paper = GetPaperRectPixels();
    if (paper.IsEmpty())
        paper = wxRect(0, 0, pw, ph);
    const double mmX = ppiX / 25.4, mmY = ppiY / 25.4;
    const int left = static_cast<int>(std::lround(marginTopLeft.x * mmX));
    const int top = static_cast<int>(std::lround(marginTopLeft.y * mmY));
    const int right = static_cast<int>(std::lround(marginBottomRight.x * mmX));
    const int bottom = static_cast<int>(std::lround(marginBottomRight.y * mmY));
    wxRect area(paper.x + left, paper.y + top, paper.width - left - right,
                paper.height - top - bottom);
    // Margins that leave nothing of a tiny page: the printable area whole.
    if (area.width <= 0 || area.height <= 0)
        area = paper;
    area.Intersect(wxRect(0, 0, pw, ph));
    if (area.width <= 0 || area.height <= 0)
        return wxRect();
    // The preview's DC is smaller than the printer's page: the same area, scaled down.
    const double sx = static_cast<double>(dw) / pw, sy = static_cast<double>(dh) / ph;
    const int x = static_cast<int>(std::ceil(area.x * sx));
    const int y = static_cast<int>(std::ceil(area.y * sy));
    return wxRect(x, y, static_cast<int>(std::floor(area.GetRight() * sx)) - x + 1,
                  static_cast<int>(std::floor(area.GetBottom() * sy)) - y + 1);
}

wxRect2DDouble MyPrintout::VisibleArea(const PlexaraCanvas& c) {
    int cw = 0, ch = 0, vx = 0, vy = 0, ux = 1, uy = 1;
    c.GetClientSize(&cw, &ch);
    c.GetViewStart(&vx, &vy);
    c.GetScrollPixelsPerUnit(&ux, &uy);
    const double z = c.Zoom() > 0 ? c.Zoom() : 1.0;
    // In floating point, and never empty: a window smaller than one zoomed unit, or of no size
    // at all, still shows a point of the model.
    return wxRect2DDouble(vx * ux / z + c.viewOrigin.x, vy * uy / z + c.viewOrigin.y,
                          std::max(cw / z, 1.0), std::max(ch / z, 1.0));
}

double MyPrintout::FitScale(const wxRect& page, const wxRect2DDouble& visible) {
    if (page.width <= 0 || page.height <= 0 || visible.m_width <= 0 || visible.m_height <= 0)
        return 0;
    return std::min(page.height / visible.m_height, page.width / visible.m_width);
}

bool MyPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (page != 1 || !canvas || !dc)
        return false;
    // A DC that cannot draw prints nothing: that is a failure, not a page.
    if (!dc->IsOk())
        return false;
    // The printer and the preview both come here: one drawing for both.
    return canvas->PrintArea(*dc, PrintedArea(), VisibleArea(*canvas));
}
