#pragma once
// The model file as text, its limits, and reading its elements back into objects
// (ModelElements.h). The writer and the whole-file reader are PlexaraCanvas::SaveModel and
// PlexaraCanvas::LoadModel.

#include "model/ModelElements.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

class Arrow;
class ArrowEndIndex;
class Cluster;
class PlexaraCanvas;
class Shape;
class wxXmlNode;

// An "Arrow" element read against the canvas's model (ReadArrowElement in ModelElements.h).
Arrow* ReadArrowElement(wxXmlNode* node, PlexaraCanvas* canvas);

// The text a model file of the canvas's model holds, as SaveModel writes it. `extraHeader` adds
// attributes to the root element after the usual ones (readers pass over names they do not
// know): a recovery copy records there where the model came from.
std::string ModelFileText(PlexaraCanvas& canvas,
                          const std::vector<std::pair<wxString, wxString>>& extraHeader = {});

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
