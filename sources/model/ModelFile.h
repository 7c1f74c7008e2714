#pragma once
// The model file: a model as text, its limits, and the whole file read back into a model
// (single elements: ModelElements.h).

#include "model/ModelElements.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class Model;
class Shape;
class ShapeHost;

// What a model file stores of the view besides the model: the zoom and the view's start in
// scroll units.
struct StoredView {
    double zoom = 1.0;
    wxPoint start;
};

// The text of a model file holding `model`. `extraHeader` adds attributes to the root element
// after the usual ones (readers pass over names they do not know): a recovery copy records there
// where the model came from.
std::string ModelFileText(const Model& model, const StoredView& view,
                          const std::vector<std::pair<wxString, wxString>>& extraHeader = {});

enum class ModelFileRead { Read, CannotOpen, Unreadable };
// Reads the model file at `path` into `into` (empty) and `view`; the objects made take `host`.
// Anything but Read leaves both untouched.
ModelFileRead ReadModelFile(const wxString& path, ShapeHost* host, Model& into, StoredView& view);

// What the model reader accepts, and so what the writer may make. Tests lower them to try the
// refusals with small models.
struct ModelFileLimits {
    size_t maxFileBytes = size_t{1} << 30;
    size_t maxElements = 64000000;
    size_t maxObjects = 4000000;
};
ModelFileLimits& ModelLimits();

// Why a model file holding `text` would be refused when read ("" when it would be read).
wxString TooLargeToRead(const std::string& text);

// The moves that bring every free object and cluster reaching past the coordinates a model file
// can hold back inside them; none when everything fits.
std::vector<std::pair<Shape*, wxPoint>> MovesInsideCoordinateLimit(const Model& model);
