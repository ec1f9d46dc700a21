// Undo and redo records of a dialog document. Each user action is a group of records
// closed by an ACTION record; records hold object pointers, dialog ids and copies of
// values. An object that a record has unlinked belongs to that record.
#pragma once

#include <cstdint>

#include "dialog/DlgObject.h"
#include "dialog/DlgProp.h"
#include "dialog/DlgRect.h"

class DlgRoot;
class DlgUndoItem;

class DlgUndoAnchor {
public:
    enum : std::uint32_t {
        F_MODIFIED = 0x01,   // the state at the far end of this list is modified
        F_IN_ACTION = 0x02,  // an action is being recorded
    };

    DlgUndoAnchor() = default;
    ~DlgUndoAnchor() { Clear(); }
    DlgUndoAnchor(const DlgUndoAnchor &) = delete;
    DlgUndoAnchor &operator=(const DlgUndoAnchor &) = delete;

    void SetRoot(DlgRoot &owner);
    void Clear();
    void Append(DlgUndoItem *item);
    void Remove(DlgUndoItem *item);
    void BeginAction();
    bool EndAction(bool trace_records);
    void MarkAllModified();
    bool Test(std::uint32_t bits) const { return (flags & bits) != 0; }

    DlgRoot *root = nullptr;
    DlgUndoItem *head = nullptr;  // oldest
    DlgUndoItem *tail = nullptr;  // newest
    int count = 0;                // records of the open action
    std::uint32_t flags = F_MODIFIED;
};

class DlgUndoItem {
public:
    enum : std::uint32_t {
        F_MODIFIED = 0x01,         // the document is modified in the state before this record
        F_OBJECT_UNLINKED = 0x02,  // ANCHOR and OBJECT: the record holds it unlinked
        F_AFTER_SIBLING = 0x04,    // OBJECT: relink after the sibling, not as first child
    };

    virtual ~DlgUndoItem() = default;
    DlgUndoItem(const DlgUndoItem &) = delete;
    DlgUndoItem &operator=(const DlgUndoItem &) = delete;

    virtual void UndoAction() = 0;
    virtual void RedoAction() = 0;
    virtual void Log(const char *prefix) const = 0;
    virtual bool IsAction() const { return false; }

    bool Test(std::uint32_t bits) const { return (flags & bits) != 0; }
    void MoveTo(DlgUndoAnchor &target);

    DlgUndoItem *older = nullptr;
    DlgUndoItem *newer = nullptr;
    std::uint32_t flags = 0;
    DlgUndoAnchor *list = nullptr;

protected:
    // Appends the record to the root's undo list, which must be in an action.
    explicit DlgUndoItem(DlgRoot &root);
    DlgUndoItem() = default;
    DlgRoot &Root() const;
    // Set the document's modified flag from the marks, then move to the other list.
    void FinishUndo();
    void FinishRedo();
};

class DlgUndoItem_ACTION final : public DlgUndoItem {
public:
    DlgUndoItem_ACTION(DlgUndoAnchor &list, int count);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;
    bool IsAction() const override { return true; }

private:
    void Replay(bool undo);
    int m_count;
};

class DlgUndoItem_ANCHOR final : public DlgUndoItem {
public:
    // Made linked for a new dialog, unlinked (after its root object's record) when a whole
    // dialog goes; the unlinking record destroys the dialog at once.
    DlgUndoItem_ANCHOR(DlgRoot &root, DlgAnchor &anchor, bool unlink);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Toggle();
    std::uint32_t m_id;
    std::uint32_t m_prev_id;
};

class DlgUndoItem_OBJECT final : public DlgUndoItem {
public:
    DlgUndoItem_OBJECT(DlgRoot &root, DlgObject &obj, bool unlink);
    ~DlgUndoItem_OBJECT() override;
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Toggle();
    void DoUnlink();
    void DoRelink();
    DlgObject *m_obj;
    DlgObject *m_place = nullptr;  // sibling to follow, or parent to lead
    std::uint32_t m_dialog_id;
};

class DlgUndoItem_PROP final : public DlgUndoItem {
public:
    DlgUndoItem_PROP(DlgRoot &root, DlgObject &obj, const prop_def &def, const PropVal &old_val,
                     std::int32_t old_chdl, const PropVal &new_val, std::int32_t new_chdl);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Apply(const PropVal &value, std::int32_t chdl);
    DlgObject *m_obj;
    DlgPropDef m_def;
    PropVal m_old;
    PropVal m_new;
    std::int32_t m_old_chdl;
    std::int32_t m_new_chdl;
};

// A place in the tree: parent and the sibling to follow (null: first child).
struct DlgTreePlace {
    DlgObject *parent = nullptr;
    DlgObject *after = nullptr;
};

class DlgUndoItem_ORDER final : public DlgUndoItem {
public:
    DlgUndoItem_ORDER(DlgRoot &root, DlgObject &obj, DlgTreePlace undo_place,
                      DlgTreePlace redo_place);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Apply(const DlgTreePlace &place);
    DlgObject *m_obj;
    DlgTreePlace m_undo;
    DlgTreePlace m_redo;
};

// Rectangles of MOVE and RESIZE are kept in dialog coordinates (canvas less the origin),
// so that any view can replay them.
class DlgUndoItem_MOVE final : public DlgUndoItem {
public:
    DlgUndoItem_MOVE(DlgRoot &root, DlgObject &obj, DlgTreePlace undo_place,
                     DlgTreePlace redo_place, const DlgRect &old_rect, const DlgRect &new_rect);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Apply(const DlgTreePlace &place, const DlgRect &dialog_rect);
    DlgObject *m_obj;
    DlgTreePlace m_undo;
    DlgTreePlace m_redo;
    DlgRect m_old;
    DlgRect m_new;
};

class DlgUndoItem_RESIZE final : public DlgUndoItem {
public:
    DlgUndoItem_RESIZE(DlgRoot &root, DlgObject &obj, const DlgRect &old_rect,
                       const DlgRect &new_rect);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Apply(const DlgRect &dialog_rect);
    DlgObject *m_obj;
    DlgRect m_old;
    DlgRect m_new;
};

class DlgUndoItem_COORD final : public DlgUndoItem {
public:
    DlgUndoItem_COORD(DlgRoot &root, DlgObject &obj, int index, std::int32_t old_value,
                      std::int32_t new_value);
    void UndoAction() override;
    void RedoAction() override;
    void Log(const char *prefix) const override;

private:
    void Apply(std::int32_t value);
    DlgObject *m_obj;
    int m_index;
    std::int32_t m_old;
    std::int32_t m_new;
};

// Resizes an object as a finished tracker drag does, with a RESIZE record when undo can
// record; the rectangle is in canvas pixels.
void DlgUndo_Resize(DlgObject &obj, const DlgRect &canvas);
