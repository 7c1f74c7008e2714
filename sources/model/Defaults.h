#pragma once
// The built-in defaults of a new model: what a first start shows, what a canvas without a main
// window uses, and what the settings fall back to. The frame, the canvas and the shapes all read
// them here, so that a colour is never drawn as one value and stored or shown as another.

#include <wx/colour.h>

namespace Defaults {

// Cyan, "medium orchid" (as the toolkit's colour database names it), black, blue, black.
inline wxColour ShapeFill() {
    return wxColour(0, 255, 255);
}
inline wxColour ClusterFill() {
    return wxColour(147, 112, 219);
}
inline wxColour Text() {
    return wxColour(0, 0, 0);
}
inline wxColour ClusterTextOffCanvas() {
    return wxColour(0, 0, 255);
}
inline wxColour Line() {
    return wxColour(0, 0, 0);
}

// The outline of new clusters: 2 rounded rectangle, 3 rectangle, 4 ellipse.
constexpr int kClusterShape = 2;
constexpr int kShapeFontSize = 12;
constexpr int kClusterFontSize = 16;
constexpr int kTitleFontSize = 18;
constexpr int kNumberFontSize = 12;
constexpr int kLineWidth = 2;
// Undo states share what did not change, so a long history costs little.
constexpr int kUndoDepth = 100;
constexpr int kMaxUndoDepth = 500;

}  // namespace Defaults

// What the new objects of one model start with: the preferences when the model was made, the
// outline of new clusters as its file says.
struct ModelDefaults {
    wxColour fill = Defaults::ShapeFill();
    wxColour clusterFill = Defaults::ClusterFill();
    wxColour text = Defaults::Text();
    int fontSize = Defaults::kShapeFontSize;
    int clusterFontSize = Defaults::kClusterFontSize;
    int titleFontSize = Defaults::kTitleFontSize;
    int numberFontSize = Defaults::kNumberFontSize;
    // 2 rounded rectangle, 3 rectangle, 4 ellipse.
    int clusterShape = Defaults::kClusterShape;
};
