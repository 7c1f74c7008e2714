#pragma once
// One model on one page: the part of it the window shows, enlarged to fill the page.

#include <wx/print.h>

class PlexaraCanvas;

class MyPrintout : public wxPrintout {
public:
    MyPrintout(const wxString& title, PlexaraCanvas* canvas);

    bool OnBeginDocument(int startPage, int endPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // The part of the model the window shows, in logical units, never less than 1 × 1.
    static wxRect2DDouble VisibleArea(const PlexaraCanvas& canvas);
    // The scale that fits `visible` into `page` whole, keeping its proportions.
    static double FitScale(const wxRect& page, const wxRect2DDouble& visible);

private:
    PlexaraCanvas* canvas = nullptr;  // not owned
};
