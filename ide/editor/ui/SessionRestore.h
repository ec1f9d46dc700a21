// The work kept when the last session ended comes back: the copy of a document that is newer
// than its file is offered when the document opens, the copies of untitled programs at
// start-up. "Yes" takes the copy's text as the modified document, "No" removes the copy; a
// copy that cannot be read is named and left in place, as is one whose question was not
// answered (the session ended again).
#pragma once

class CProgDoc;

void SessionRestore_OfferFor(CProgDoc &doc);
void SessionRestore_OfferUntitled();
