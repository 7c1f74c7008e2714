#pragma once
// A titled frame that owns its member shapes, draws them after its own body, and collapses to
// its title.

#include "shapes/Shape.h"

class Cluster : public Shape {
public:
    std::vector<Shape*> members;  // owned, in drawing order
    bool IsExpanded = true;

    Cluster(const wxPoint& pos, int style);
    Cluster(const Cluster& other);
    ~Cluster() override;

    // The member under `p`, the cluster itself when p is inside it but on no member, or null.
    Shape* HitTest(const wxPoint& p);
};
