/*
 * Looks up kept copies in SessionCopies, asks about each one and moves the accepted text into a
 * document. The copy is read before the question is put, so a "Yes" cannot fail afterwards for
 * want of the bytes. Its record is dropped last, once the document has the text.
 */
#include "editor/ui/SessionRestore.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "editor/ui/CProgDoc.h"
#include "platform/MsgBox.h"

namespace {

constexpr const char *kCaption = "Restore";

// The copy once the user chose to restore it; a copy that cannot be read is named and kept,
// one the user declines is removed.
std::optional<SessionCopyTaken> Accepted(const SessionCopy &entry, const std::string &name)
{
    SessionCopyTaken taken{entry, {}};
    if (!SessionCopy_Read(entry.copy, taken.bytes)) {
        const std::string text = "The unsaved changes of " + name + " cannot be read from\n" +
                                 entry.copy + ":\n" + std::strerror(errno) +
                                 "\nThe copy is left in place.";
        MsgBox_Show(text.c_str(), kCaption, MsgBox_Ok | MsgBox_IconWarning);
        return std::nullopt;
    }
    const std::string question = "Restore the unsaved changes of " + name + " from " +
                                 SessionCopy_TimeText(entry.copy) + "?";
    switch (MsgBox_Show(question.c_str(), kCaption, MsgBox_YesNo | MsgBox_IconQuestion)) {
    case MsgBox_IdYes: return taken;
    case MsgBox_IdNo: SessionCopies::Private().Forget(entry.copy, true); return std::nullopt;
    default: return std::nullopt;
    }
}

void Restore(CProgDoc &doc, const SessionCopyTaken &taken)
{
    // Until this call returns, the copy is the one kept record of the work, so it is forgotten
    // only afterwards.
    doc.RestoreSessionCopy(taken.entry.copy, SessionCopy_Lines(taken.bytes));
    SessionRestore_Done(taken.entry.copy);
}

}  // namespace

std::optional<SessionCopyTaken> SessionRestore_Ask(const std::string &path, const std::string &name)
{
    const auto entry = SessionCopies::Private().Find(path);
    return entry ? Accepted(*entry, name) : std::nullopt;
}

void SessionRestore_Done(const std::string &copy)
{
    SessionCopies::Private().Forget(copy, false);
}

void SessionRestore_OfferFor(CProgDoc &doc)
{
    // An empty result covers both no copy and a copy not taken; the document then stays as it was
    // opened.
    if (const auto taken = SessionRestore_Ask(doc.GetPathName(), doc.GetDocName()))
        Restore(doc, *taken);
}

void SessionRestore_OfferUntitled()
{
    for (const SessionCopy &entry : SessionCopies::Private().Untitled()) {
        const auto taken = Accepted(entry, "an untitled program");
        if (!taken)
            continue;
        // The program is made only after a "Yes", so a declined copy opens no empty one. If none
        // can be made, the copy is not forgotten.
        if (CProgDoc *doc = CProgDoc::CreateNew())
            Restore(*doc, *taken);
    }
}
