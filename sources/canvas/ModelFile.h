#pragma once
// Reading the elements of a model file back into objects. The writer and the whole-file reader
// are PlexaraCanvas::SaveModel and PlexaraCanvas::LoadModel.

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

// The object a "Shape" element stands for, free or cluster member alike, of the kind its
// "ObjName" names; null for a kind this program does not know.
std::unique_ptr<Shape> ReadShapeElement(wxXmlNode* node, PlexaraCanvas* canvas);

// A "Cluster" element: the cluster with its members, each read as what it is. Null unless its
// "ObjName" is "CLUSTER".
std::unique_ptr<Cluster> ReadClusterElement(wxXmlNode* node, PlexaraCanvas* canvas);

// An "Arrow" element, once the canvas holds the file's clusters and shapes: a new arrow joining
// the objects found at its two stored end points by FindArrowEnd (not yet in the canvas's
// list). Null when it is no arrow, an end finds no object that can carry arrows, or both ends
// are one object.
Arrow* ReadArrowElement(wxXmlNode* node, PlexaraCanvas* canvas);
// The same, finding the ends through an index built once for all of a file's arrows.
Arrow* ReadArrowElement(wxXmlNode* node, PlexaraCanvas* canvas, const ArrowEndIndex& ends);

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
