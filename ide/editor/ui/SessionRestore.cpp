#include "editor/ui/SessionRestore.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "editor/SessionCopies.h"
#include "editor/ui/CProgDoc.h"
#include "platform/MsgBox.h"

namespace {

constexpr const char *kCaption = "Restore";

// The copy's lines once the user chose to restore them; a copy that cannot be read is
// named and kept, one the user declines is removed.
bool Accepted(const SessionCopy &entry, const std::string &name, std::vector<std::string> &lines)
{
    std::string bytes;
    if (!SessionCopy_Read(entry.copy, bytes)) {
        const std::string text = "The unsaved changes of " + name + " cannot be read from\n" +
                                 entry.copy + ":\n" + std::strerror(errno) +
                                 "\nThe copy is left in place.";
        MsgBox_Show(text.c_str(), kCaption, MsgBox_Ok | MsgBox_IconWarning);
        return false;
    }
    const std::string question = "Restore the unsaved changes of " + name + " from " +
                                 SessionCopy_TimeText(entry.copy) + "?";
    switch (MsgBox_Show(question.c_str(), kCaption, MsgBox_YesNo | MsgBox_IconQuestion)) {
    case MsgBox_IdYes: lines = SessionCopy_Lines(bytes); return true;
    case MsgBox_IdNo: SessionCopies::Private().Forget(entry.copy, true); return false;
    default: return false;
    }
}

void Restore(CProgDoc &doc, const SessionCopy &entry, const std::vector<std::string> &lines)
{
    doc.RestoreSessionCopy(entry.copy, lines);
    SessionCopies::Private().Forget(entry.copy, false);
}

}  // namespace

void SessionRestore_OfferFor(CProgDoc &doc)
{
    const auto entry = SessionCopies::Private().Find(doc.GetPathName());
    std::vector<std::string> lines;
    if (entry && Accepted(*entry, doc.GetDocName(), lines))
        Restore(doc, *entry, lines);
}

void SessionRestore_OfferUntitled()
{
    for (const SessionCopy &entry : SessionCopies::Private().Untitled()) {
        std::vector<std::string> lines;
        if (!Accepted(entry, "an untitled program", lines))
            continue;
        if (CProgDoc *doc = CProgDoc::CreateNew())
            Restore(*doc, entry, lines);
    }
}
