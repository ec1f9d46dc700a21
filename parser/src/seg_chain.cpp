/*
 * Keeps and walks the linked list headed by seg_chain, which the freeing functions relink before
 * they release a segment.
 */
#include "seg_chain.h"

#include <cassert>

bool seg_create_root()
{
    seg_free_all();
    return seg_alloc() != nullptr;
}

void seg_free_all()
{
    Segment *root = seg_chain;
    if (root == nullptr)
        return;
    // With root, A, B, root->next becomes B, then null.
    while (Segment *seg = root->next) {
        root->next = seg->next;
        seg_release(seg);
    }
    seg_chain = nullptr;
    seg_release(root);
}

int seg_free(Segment *the_seg)
{
    assert(the_seg != nullptr && "the_seg != NULL");
    // Since link addresses the pointer leading to each segment, unlinking the root simply moves
    // seg_chain to its successor.
    for (Segment **link = &seg_chain; *link != nullptr; link = &(*link)->next) {
        if (*link == the_seg) {
            *link = the_seg->next;
            seg_release(the_seg);
            return 0;
        }
    }
    return -1;
}

int seg_for_each(SegFunc fn, void *user)
{
    // The next pointer is read after fn returns, so fn must not free its segment.
    for (Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        if (const int result = fn(seg, user))
            return result;
    }
    return 0;
}

int seg_for_each_line(SegLineFunc fn, void *user, Segment *seg)
{
    assert(seg != nullptr && "seg != NULL");
    // The length is taken before fn runs, so fn must not resize the line; lengths 5 and 3 give
    // offsets 0 and 5.
    for (int pos = 0, length; (length = seg_line_length(seg, pos)) > 0; pos += length) {
        if (const int result = fn(seg, seg->code + pos, user))
            return result;
    }
    return 0;
}
