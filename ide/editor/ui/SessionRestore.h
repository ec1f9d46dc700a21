// The work kept when the last session ended comes back: the copy of a document that is newer
// than its file is offered when the document opens, the copies of untitled programs at
// start-up. "Yes" takes the copy's text as the modified document, "No" removes the copy; a
// copy that cannot be read is named and left in place, as is one whose question was not
// answered (the session ended again).
#pragma once

#include <optional>
#include <string>

#include "editor/SessionCopies.h"

class CProgDoc;

// A copy the user chose to restore, with its bytes as read when asked.
struct SessionCopyTaken {
    SessionCopy entry;
    std::string bytes;
};

// The copy kept of the document at path (named so in the question), when there is one and
// the user takes it back.
std::optional<SessionCopyTaken> SessionRestore_Ask(const std::string &path,
                                                   const std::string &name);
// The copy's work is in its document now: it is offered no more.
void SessionRestore_Done(const std::string &copy);

void SessionRestore_OfferFor(CProgDoc &doc);
void SessionRestore_OfferUntitled();
