#pragma once
// Reading the elements of a model file back into objects. Objects made with a host take the
// host's defaults for what the element does not say.

#include <memory>

class Arrow;
class ArrowEndIndex;
class Cluster;
class Shape;
class ShapeHost;
class wxXmlNode;

// The object a "Shape" element stands for, free or cluster member alike, of the kind its
// "ObjName" names; null for a kind this program does not know.
std::unique_ptr<Shape> ReadShapeElement(wxXmlNode* node, ShapeHost* canvas);

// A "Cluster" element: the cluster with its members, each read as what it is. Null unless its
// "ObjName" is "CLUSTER".
std::unique_ptr<Cluster> ReadClusterElement(wxXmlNode* node, ShapeHost* canvas);

// An "Arrow" element, once the model holds the file's clusters and shapes: a new arrow joining
// the objects `ends` finds at its two stored end points (not yet in the model's list). Null
// when it is no arrow, an end finds no object that can carry arrows, or both ends are one
// object.
Arrow* ReadArrowElement(wxXmlNode* node, ShapeHost* canvas, const ArrowEndIndex& ends);
