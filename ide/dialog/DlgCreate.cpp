#include "dialog/DlgCreate.h"

#include <algorithm>
#include <cstdio>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "platform/Diag.h"

namespace {

// Past this many taken names the copy keeps its empty one rather than search on.
constexpr int kUntitledLimit = 100000;

void NameUntitled(DlgObject &copy)
{
    char name[32];
    for (int n = 1; n < kUntitledLimit; ++n) {
        std::snprintf(name, sizeof name, "%s%d", "Untitled", n);
        if (copy.SetName(name))
            return;
    }
}

// Width and height: given ones (own or inherited) stay, a zero width becoming 1; otherwise
// a zero width and every height come from the plug-in.
void ApplyDefaultSize(DlgObject &copy, DlgPluginOps &plugin)
{
    copy.CoordsFromProps(false);
    DlgCoords c = copy.GetRect();
    int default_w = 0;
    int default_h = 0;
    plugin.GetDefaultSize(copy.ClassName(), &default_w, &default_h);
    bool changed = false;
    if (copy.FindNativeProp(NATIVE_WIDTH, true)) {
        changed = c.w == 0;
        c.w = std::max(c.w, 1);
    } else if (c.w == 0) {
        c.w = default_w;
        changed = true;
    }
    if (!copy.FindNativeProp(NATIVE_HEIGHT, true)) {
        c.h = default_h;
        changed = true;
    }
    if (changed)
        copy.SetRect(c.x, c.y, c.w, c.h);
}

// While the copy is made, a shown dialog's write-back would store the clone's first, empty
// geometry as given values, which the sizing would then keep instead of the plug-in's size.
class CreatingScope {
public:
    explicit CreatingScope(DlgDocument *doc) : m_doc(doc)
    {
        if (m_doc)
            m_doc->SetCreatingObject(true);
    }
    ~CreatingScope()
    {
        if (m_doc)
            m_doc->SetCreatingObject(false);
    }
    CreatingScope(const CreatingScope &) = delete;
    CreatingScope &operator=(const CreatingScope &) = delete;

private:
    DlgDocument *m_doc;
};

}  // namespace

DlgObject *DlgCreate_Copy(DlgObject &tmpl, DlgAnchor &anchor, DlgObject *container,
                          DlgPluginOps &plugin)
{
    const bool class_default = tmpl.Test(DlgObject::F_CLASSDEFAULT);
    KS_ASSERT(!"pTmplObj->Test(DlgObject::F_TEMPLATE)" || class_default ||
              tmpl.Test(DlgObject::F_TEMPLATE));
    CreatingScope creating(anchor.Root().doc);
    DlgObject *copy = tmpl.Clone(&anchor, container, DlgObject::LINK_LAST, "");
    if (class_default) {
        copy->props.CopyClassCoords(tmpl.props);
    } else {
        tmpl.CloneChildren(&anchor, copy);
        copy->SetTemplate(&tmpl);
    }
    copy->flags = (copy->flags & ~DlgObject::F_COORDS) | DlgObject::F_REAL | DlgObject::F_VISIBLE;
    copy->ClearFlag(DlgObject::F_TEMPLATE | DlgObject::F_CLASSDEFAULT);
    NameUntitled(*copy);
    ApplyDefaultSize(*copy, plugin);
    return copy;
}
