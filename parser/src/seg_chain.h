// Helpers over the library's one segment chain (seg_chain), shared by the IDE and the
// program-file tools: a fresh root, freeing segments, and walks over segments and lines.
#pragma once

#include "progseg.h"

// Frees the whole chain and allocates a new empty root; false when memory is exhausted
// (the chain is then empty).
bool seg_create_root();

// Frees every segment of the chain, the root last. Nothing when there is no chain.
void seg_free_all();

// Unlinks the segment from the chain and frees it with its blocks. -1 (and nothing freed)
// when the segment is not in the chain, else 0.
int seg_free(Segment *the_seg);

// Calls fn for each segment of the chain in order, stopping at the first non-zero result,
// which it returns; 0 when every call gave 0.
typedef int (*SegFunc)(Segment *seg, void *user);
int seg_for_each(SegFunc fn, void *user);

// Calls fn for each line of the segment, stepping by the line-length byte, stopping at the
// first non-zero result, which it returns; 0 otherwise. The walk also stops at a damaged
// line (a length below 2 or one that runs past the code).
typedef int (*SegLineFunc)(Segment *seg, word_t *line, void *user);
int seg_for_each_line(SegLineFunc fn, void *user, Segment *seg);
