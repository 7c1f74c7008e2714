#pragma once
// Art and other files compiled into the program, looked up by their path under resources/.

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/cursor.h>
#include <wx/string.h>

#include <cstddef>

namespace Resources {

struct Blob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The embedded file, or an empty blob when there is none of that name.
Blob Find(const wxString& name);

// An SVG file drawn at `size` pixels; an invalid bitmap when it is missing or unreadable.
wxBitmap SvgBitmap(const wxString& name, const wxSize& size);

// An SVG file as a bundle whose default size is `size` device-independent pixels.
wxBitmapBundle SvgBundle(const wxString& name, const wxSize& size);

// A cursor drawn from an SVG; hotSpot in pixels of the drawing, (-1, -1) for none.
wxCursor SvgCursor(const wxString& name, const wxSize& size, const wxPoint& hotSpot);

// Folder holding the help pages: the installed one, or the source tree's when the program runs
// from its build folder.
wxString HelpFolder();
// The same for a program at `executable`, whose sources keep their art in `sourceResources` and
// which was configured to install it in `configuredResources`.
wxString HelpFolderFor(const wxString& executable, const wxString& sourceResources,
                       const wxString& configuredResources);

}  // namespace Resources
