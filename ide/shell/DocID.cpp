#include "shell/DocID.h"

#include "platform/Diag.h"

void DocID::SetAutoSave(int minutes)
{
    interval = countdown = minutes * (60 / DocList::kTickSeconds);
}

DocList::~DocList()
{
    RemoveAll();
}

DocID *DocList::Find(const AutoSaveClient *doc) const
{
    for (DocID *id = m_doc_head; id; id = id->next)
        if (id->doc_link == doc && !id->removed)
            return id;
    return nullptr;
}

DocID *DocList::Add(AutoSaveClient *doc)
{
    KS_ASSERT(doc);
    if (DocID *found = Find(doc))
        return found;
    auto *id = new DocID;
    id->frame_link = this;
    id->doc_link = doc;
    id->prev = m_doc_tail;
    if (m_doc_tail)
        m_doc_tail->next = id;
    else
        m_doc_head = id;
    m_doc_tail = id;
    return id;
}

void DocList::Unlink(DocID *id)
{
    KS_ASSERT(id->frame_link == this);
    if (id->prev)
        id->prev->next = id->next;
    else {
        KS_ASSERT(m_doc_head == id);
        m_doc_head = id->next;
    }
    if (id->next)
        id->next->prev = id->prev;
    else {
        KS_ASSERT(m_doc_tail == id);
        m_doc_tail = id->prev;
    }
    delete id;
}

void DocList::Remove(DocID *id)
{
    if (!id)
        return;
    if (id->saving) {
        id->doc_link = nullptr;
        id->removed = true;
        return;
    }
    Unlink(id);
}

void DocList::RemoveAll()
{
    while (m_doc_head)
        Unlink(m_doc_head);
}

void DocList::AutoSave(DocID *id)
{
    // The interval is 0 while the save runs, so that a timer message dispatched inside it
    // leaves this document alone.
    const int32_t interval = id->interval;
    id->interval = 0;
    id->saving = true;
    id->doc_link->OnAutoSave();
    id->saving = false;
    id->interval = interval;
    id->countdown = interval;
}

void DocList::Tick()
{
    DocID *id = m_doc_head;
    while (id) {
        if (id->doc_link && id->interval != 0) {
            if (!id->doc_link->NeedsAutoSave())
                id->countdown = id->interval;
            else if (id->countdown <= 0)
                AutoSave(id);
            else
                --id->countdown;
        }
        DocID *next = id->next;
        if (id->removed && !id->saving)
            Unlink(id);
        id = next;
    }
}
