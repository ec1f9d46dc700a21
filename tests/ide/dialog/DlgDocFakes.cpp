/*
 * Puts a writer's buffered text into the owner's file map, or refuses and leaves the map as it
 * was.
 */
#include "DlgDocFakes.h"

namespace dlgfake {

bool MemOutFile::Commit()
{
    if (!m_ui.commit_ok)
        return false;
    m_ui.files[m_path] = m_text;
    return true;
}

}  // namespace dlgfake
