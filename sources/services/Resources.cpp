#include "services/Resources.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <cstring>
#include <map>
#include <string>

namespace EmbeddedData {
struct Entry {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
extern const Entry entries[];
}  // namespace EmbeddedData

namespace Resources {

Blob Find(const wxString& name) {
    const std::string key = name.utf8_string();
    for (const EmbeddedData::Entry* e = EmbeddedData::entries; e->name; ++e)
        if (key == e->name)
            return Blob{e->data, e->size};
    return Blob{};
}

wxBitmapBundle SvgBundle(const wxString& name, const wxSize& size) {
    const Blob blob = Find(name);
    if (!blob)
        return wxBitmapBundle();
    // nanosvg parses in place, so it needs its own writable, terminated copy.
    return wxBitmapBundle::FromSVG(blob.data, blob.size, size);
}

wxBitmap SvgBitmap(const wxString& name, const wxSize& size) {
    // Rasterising an SVG is costly and shapes draw the same pictograms thousands of times.
    static std::map<std::pair<std::string, std::pair<int, int>>, wxBitmap> cache;
    const auto key = std::make_pair(name.utf8_string(), std::make_pair(size.x, size.y));
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const wxBitmapBundle bundle = SvgBundle(name, size);
    wxBitmap bitmap = bundle.IsOk() ? bundle.GetBitmap(size) : wxBitmap();
    cache[key] = bitmap;
    return bitmap;
}

wxCursor SvgCursor(const wxString& name, const wxSize& size, const wxPoint& hotSpot) {
    const wxBitmap bitmap = SvgBitmap(name, size);
    if (!bitmap.IsOk())
        return wxCursor();
    wxImage image = bitmap.ConvertToImage();
    if (hotSpot.x >= 0) {
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpot.x);
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpot.y);
    }
    return wxCursor(image);
}

wxString HelpFolderFor(const wxString& executable, const wxString& sourceResources,
                       const wxString& configuredResources) {
    // Installed: <prefix>/bin/plexarapro beside <prefix>/share/plexarapro/help, whatever prefix
    // the installation chose (`cmake --install --prefix`, a package, a copied tree).
    wxFileName beside(executable);
    beside.RemoveLastDir();
    beside.AppendDir("share");
    beside.AppendDir("plexarapro");
    beside.AppendDir("help");
    beside.SetFullName("");
    beside.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (!executable.empty() && wxDirExists(beside.GetPath()))
        return beside.GetPath();
    // Run from its build folder: the sources' pages.
    const wxString source = sourceResources + "/help";
    if (wxDirExists(source))
        return source;
    return configuredResources + "/help";
}

wxString HelpFolder() {
    return HelpFolderFor(wxStandardPaths::Get().GetExecutablePath(),
                         wxString::FromUTF8(PLEXARA_SOURCE_RESOURCES),
                         wxString::FromUTF8(PLEXARA_INSTALLED_RESOURCES));
}

}  // namespace Resources
