#pragma once
// Maps in and out of a model: OPML outlines, Markdown lists and mind maps, turned into shapes
// on a canvas and back (the formats themselves are in model/Outline.h).
//
// In: an outline's top-level node with children becomes a cluster titled by it holding all its
// descendants in order, one without children a free hexagon. A mind map's root becomes a free
// title with the root's children around it, joined to it by arrows: hexagons, or clusters for
// the children that have children of their own. The mind map's own arrows join what they join.
// Out: clusters as parents of their members, free shapes at the top level; for a mind map under
// the model's first free title (or a root named after the model), arrows as arrow links.

#include "model/Outline.h"

#include <wx/string.h>

class PlexaraCanvas;

// The model as an outline for `format`; `name` names a mind map's root when the model has no
// free title.
Outline ModelToOutline(const PlexaraCanvas& canvas, MapFormat format, const wxString& name);

// Adds the outline's ideas to the model as one edit (one step back removes them all), on free
// places. `format` says how to lay it out (a mind map around its root). False, with nothing
// changed, when the outline holds nothing.
bool AddOutlineToModel(PlexaraCanvas& canvas, const Outline& outline, MapFormat format);

// Reads the file at `path` (a regular file, bounded), its format chosen by its extension and
// checked by its content. False with `error` (one short sentence) when it cannot be read or is
// not of its format.
bool ReadMapFile(const wxString& path, Outline& outline, MapFormat& format, wxString& error);

// What the command line and the File menu call. Import: the file's ideas added to `canvas` as
// one edit. Export: the model written to `path` in the format of its extension (.opml, .md,
// .markdown, .mm) through the atomic writer, so a failure leaves no partial file. Neither shows
// a window or message; false with `error` set on failure.
bool ImportMapFile(const wxString& path, PlexaraCanvas& canvas, wxString& error);
bool ExportMapFile(const PlexaraCanvas& canvas, const wxString& path, wxString& error);
