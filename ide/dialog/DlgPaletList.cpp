/*
 * Flattens the object trees of a root's dialogs into one array, where an entry names its parent by
 * index. Listing also changes state: it may set expanded flags on objects, and it marks the root
 * as listed, which the next listing reads. DlgPaletShown separately remembers what is on show, to
 * tell whether another listing is due.
 */
#include "dialog/DlgPaletList.h"

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"

namespace {

constexpr std::uint32_t kOffered = DlgObject::F_TEMPLATE | DlgObject::F_CLASSDEFAULT;

bool ExpandOnList(DlgObject &obj, bool first_build)
{
    if (!first_build)
        return obj.Test(DlgObject::F_EXPANDED);
    if (obj.parent || obj.Test(DlgObject::F_REAL))
        return false;
    obj.flags |= DlgObject::F_EXPANDED;
    return true;
}

void ListObject(DlgObject &obj, int parent, bool first_build, std::vector<DlgPaletEntry> &out)
{
    // An object that is not offered hides its whole subtree, since its children are visited only
    // past this test.
    if (!obj.Test(kOffered))
        return;
    const int self = int(out.size());
    out.push_back({&obj, parent, DlgPalet_Image(obj), DlgPalet_Label(obj), false});
    for (DlgObject *child = obj.GetHead(); child; child = child->next)
        ListObject(*child, self, first_build, out);
    // Reached by index because the children's push_back calls may have moved the array. A root
    // with children A and B, A holding A1, gives parents -1, 0, 1, 0 in the order root, A, A1, B.
    out[std::size_t(self)].expand = ExpandOnList(obj, first_build);
}

}  // namespace

int DlgPalet_Image(const DlgObject &obj)
{
    if (obj.Test(DlgObject::F_MAYBEROOT))
        return DlgPalet_IMAGE_ROOT;
    if (obj.IsContainer())
        return DlgPalet_IMAGE_CONTAINER;
    return obj.Test(DlgObject::F_CLASSDEFAULT) ? DlgPalet_IMAGE_CLASSDEFAULT
                                               : DlgPalet_IMAGE_TEMPLATE;
}

std::string DlgPalet_Label(const DlgObject &obj)
{
    if (obj.Test(DlgObject::F_CLASSDEFAULT) && obj.name.starts_with('~'))
        return obj.name.substr(1);
    return obj.name;
}

std::vector<DlgPaletEntry> DlgPalet_List(DlgRoot &root, const DlgAnchor *dialog)
{
    const DlgAnchor *limit = root.Test(DlgRoot::F_ALL_DIALOGS) ? nullptr : dialog;
    const bool first_build = !root.Test(DlgRoot::F_PALETTE);
    std::vector<DlgPaletEntry> entries;
    for (DlgAnchor *anchor = root.head; anchor && anchor != limit; anchor = anchor->next) {
        if (anchor->root_obj)
            ListObject(*anchor->root_obj, -1, first_build, entries);
    }
    root.flags |= DlgRoot::F_PALETTE;
    return entries;
}

bool DlgPaletShown::Changes(const DlgRoot &root, const DlgAnchor &dialog) const
{
    // A null m_dialog stands for all dialogs, so moving between dialogs of that root changes
    // nothing.
    return m_root != &root || (m_dialog && m_dialog != &dialog);
}

void DlgPaletShown::Set(DlgRoot &root, const DlgAnchor &dialog)
{
    m_root = &root;
    m_dialog = root.Test(DlgRoot::F_ALL_DIALOGS) ? nullptr : &dialog;
}

void DlgPaletShown::Forget()
{
    m_root = nullptr;
    m_dialog = nullptr;
}
