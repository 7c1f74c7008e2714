#include "shapes/Cluster.h"

Cluster::Cluster(const wxPoint& pos, int s) : Shape(pos, s, nullptr)
{
    ObjName = "CLUSTER";
    font = wxSWISS_FONT->Bold();
}

Cluster::Cluster(const Cluster& other) : Shape(other), IsExpanded(other.IsExpanded)
{
    for (const Shape* m : other.members) {
        Shape* copy = m->Clone();
        copy->cluster = this;
        members.push_back(copy);
    }
}

Cluster::~Cluster()
{
    for (Shape* m : members) {
        if (!m->destroyed) {
            m->destroyed = true;
            delete m;
        }
    }
    members.clear();
}

Shape* Cluster::HitTest(const wxPoint& p)
{
    if (!Contains(p))
        return nullptr;
    for (Shape* m : members)
        if (m && m->Contains(p))
            return m;
    return this;
}
