/*
 * Keeps the chain of dialogs of one file and answers questions that span them: finding an anchor
 * or object, purging, and counting. The anchors form a doubly linked list through head and tail,
 * which LinkAnchor and UnlinkAnchor keep consistent. The counting functions descend from each
 * anchor's root object and leave out whatever lies below an object that is not real.
 */
#include "dialog/DlgRoot.h"

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"

namespace {

int CountRealIn(const DlgObject *obj)
{
    if (!(obj->flags & DlgObject::F_REAL))
        return 0;
    int count = 1;
    for (DlgObject *child = obj->GetHead(); child; child = child->next)
        count += CountRealIn(child);
    return count;
}

// Two steps for begin and end plus one per property; a part has no begin and end of its own. An
// object with 3 properties and a part with 2 gives 2 + 3 + 2 = 7.
int SaveStepsIn(const DlgObject *obj)
{
    if (!(obj->flags & DlgObject::F_REAL))
        return 0;
    int steps = ((obj->flags & DlgObject::F_PART) ? 0 : 2) + obj->props.Count();
    for (DlgObject *child = obj->GetHead(); child; child = child->next)
        steps += SaveStepsIn(child);
    return steps;
}

}  // namespace

DlgRoot::DlgRoot(FontMetrics &metrics, DlgEvaluator evaluator) : fonts(metrics, evaluator)
{
    undo_list.SetRoot(*this);
    redo_list.SetRoot(*this);
}

DlgRoot::~DlgRoot()
{
    // Relies on an anchor unlinking itself when deleted; head would otherwise not move on.
    while (head)
        delete head;
    redo_list.Clear();
    undo_list.Clear();
}

// A raster below one pixel would divide by zero in every unit conversion.
void DlgRoot::SetRaster(int x, int y)
{
    raster_x = x > 0 ? x : 1;
    raster_y = y > 0 ? y : 1;
}

void DlgRoot::LinkAnchor(DlgAnchor *anchor, DlgAnchor *after)
{
    anchor->prev = after;
    // Read before after->next is overwritten below. A null after puts the anchor in front of the
    // chain.
    anchor->next = after ? after->next : head;
    (anchor->next ? anchor->next->prev : tail) = anchor;
    (after ? after->next : head) = anchor;
}

void DlgRoot::UnlinkAnchor(DlgAnchor *anchor)
{
    (anchor->prev ? anchor->prev->next : head) = anchor->next;
    (anchor->next ? anchor->next->prev : tail) = anchor->prev;
    anchor->prev = anchor->next = nullptr;
}

DlgAnchor *DlgRoot::FindAnchor(std::uint32_t id) const
{
    for (DlgAnchor *anchor = head; anchor; anchor = anchor->next) {
        if (anchor->id == id)
            return anchor;
    }
    return nullptr;
}

// The first dialog in chain order that knows the path wins.
DlgObject *DlgRoot::FindObject(const char *path) const
{
    for (DlgAnchor *anchor = head; anchor; anchor = anchor->next) {
        if (DlgObject *obj = anchor->FindPath(path))
            return obj;
    }
    return nullptr;
}

void DlgRoot::Purge()
{
    for (DlgAnchor *anchor = head; anchor; anchor = anchor->next)
        anchor->DeletePending();
    consts.Purge();
    fonts.Purge();
}

DlgAnchor *DlgRoot::FirstUserDialog() const
{
    DlgAnchor *anchor = head;
    while (anchor && !anchor->IsUserDialog())
        anchor = anchor->next;
    return anchor;
}

int DlgRoot::CountReal() const
{
    int count = 0;
    for (DlgAnchor *anchor = head; anchor; anchor = anchor->next) {
        if (anchor->root_obj)
            count += CountRealIn(anchor->root_obj);
    }
    return count;
}

int DlgRoot::CountSaveSteps() const
{
    int steps = 0;
    // A line with 2 blanks counts 3, as the save puts two empty texts and then the line.
    for (DlgTextLine *line = text_lines.head; line; line = line->next)
        steps += line->blanks + 1;
    for (DlgAnchor *anchor = head; anchor; anchor = anchor->next) {
        if (anchor->root_obj)
            steps += SaveStepsIn(anchor->root_obj);
    }
    return steps;
}
