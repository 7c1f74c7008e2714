#pragma once
// What a model file stores of a model or of one object, in a form that compares cheaply:
// equal keys, equal models. Selection (flags and pen width) and the order of the lists are left
// out: they are not part of what was made.

#include <string>
#include <vector>

class Arrow;
class Cluster;
class Shape;

// The key of a whole model: free shapes, clusters with their members, arrows.
std::string ModelKeyOf(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                       const std::vector<Arrow*>& arrows);
// The key of a free shape or a cluster (with its members).
std::string ObjectKey(const Shape* s);
// The key of an arrow, its ends' own keys included.
std::string ArrowKey(const Arrow* a);
