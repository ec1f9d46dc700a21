// The main frame's list of open editor documents with their auto-save countdowns. The
// frame's ten-second timer calls DocList::Tick; each document's interval is counted in
// those ticks.
#pragma once

#include <cstdint>

// What the auto-save timer asks of a document; the editor document base implements it.
class AutoSaveClient {
public:
    virtual bool NeedsAutoSave() = 0;
    virtual void OnAutoSave() = 0;

protected:
    ~AutoSaveClient() = default;
};

class DocList;

// One open document's record, owned by the list.
struct DocID {
    DocID *prev = nullptr;
    DocID *next = nullptr;
    DocList *frame_link = nullptr;
    AutoSaveClient *doc_link = nullptr;
    int32_t interval = 0;   // ticks; 0 = auto-save off
    int32_t countdown = 0;  // ticks left before the next auto-save
    bool saving = false;    // its OnAutoSave is running
    bool removed = false;   // removed while saving; deleted once the save returns

    // Interval and countdown in ticks of ten seconds.
    void SetAutoSave(int minutes);
};

class DocList {
public:
    static constexpr int kTickSeconds = 10;

    DocList() = default;
    DocList(const DocList &) = delete;
    DocList &operator=(const DocList &) = delete;
    ~DocList();

    DocID *Find(const AutoSaveClient *doc) const;
    // The document's record, appended at the tail when it has none yet.
    DocID *Add(AutoSaveClient *doc);
    // Unlinks and deletes the record; safe from inside the document's own auto-save.
    void Remove(DocID *id);
    void RemoveAll();

    // One timer tick: counts down every document that needs saving and auto-saves those
    // whose countdown has run out.
    void Tick();

    DocID *Head() const { return m_doc_head; }
    DocID *Tail() const { return m_doc_tail; }

private:
    void Unlink(DocID *id);
    void AutoSave(DocID *id);

    DocID *m_doc_head = nullptr;
    DocID *m_doc_tail = nullptr;
};
