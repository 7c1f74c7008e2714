#pragma once
// One model on one page: the part of it the window shows, fitted whole into the page's printable
// area within its margins. The page and its preview are drawn by the same code
// (PlexaraCanvas::PrintArea), so the preview shows what is printed.

#include <wx/print.h>

class PlexaraCanvas;
class wxPageSetupDialogData;

class MyPrintout : public wxPrintout {
public:
    MyPrintout(const wxString& title, PlexaraCanvas* canvas);

    bool OnBeginDocument(int startPage, int endPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // The margins kept free on the paper, in millimetres (15 on every side unless set), as the
    // page setup dialog gives them.
    void SetMargins(const wxPoint& topLeftMM, const wxPoint& bottomRightMM);
    void SetMargins(const wxPageSetupDialogData& pageSetup);

    // Where the drawing goes, in the printing DC's device units: the paper within the margins,
    // and never outside the area the printer can print.
    wxRect PrintedArea() const;

    // The part of the model the window shows, in logical units, never less than 1 × 1.
    static wxRect2DDouble VisibleArea(const PlexaraCanvas& canvas);
    // The scale that fits `visible` into `page` whole, keeping its proportions.
    static double FitScale(const wxRect& page, const wxRect2DDouble& visible);

private:
    PlexaraCanvas* canvas = nullptr;  // not owned
    wxPoint marginTopLeft{15, 15}, marginBottomRight{15, 15};
};
