// The Variables window's tree, kept apart from the window so that it outlives it: closing the
// window parks the tree, reopening shows it again with its expansion and its marks. The rows
// are the elements shown: the top level and the members of expanded containers, depth first.
// Each refresh after a stop marks the rows stale, merges the reply into them by index, reads
// the expanded containers again and drops what the runtime no longer reported.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/Variable.h"

// The window showing the tree, told of every change.
class VariableTreeObserver {
public:
    virtual void OnCleared() = 0;
    // The element joined the tree (its parent's members or the top level).
    virtual void OnAdded(Variable *var) = 0;
    // The element left the tree with its members; var only names it now.
    virtual void OnRemoved(Variable *parent, const void *var) = 0;
    // Name, value, marks or expansion changed.
    virtual void OnChanged(Variable *var) = 0;

protected:
    ~VariableTreeObserver() = default;
};

class VariableTree {
public:
    // Reads a container's members from the runtime; row is its row, -1 for a first reading.
    using Fetch = std::function<bool(Variable *container, int row)>;

    void SetObserver(VariableTreeObserver *observer) { m_observer = observer; }
    const Variable::List &TopLevel() const { return m_top; }
    bool IsEmpty() const { return m_top.empty(); }
    void Clear();

    std::vector<Variable *> Rows() const;
    int RowOf(const Variable *var) const;

    // Every row becomes stale and loses its changed mark.
    void MarkAllStale();
    Variable *Append(std::unique_ptr<Variable> var);
    // Takes a reply's element: the row of the same index below parent (the top level for
    // null) takes its name and value, else it becomes a new row. False, with refusal set,
    // when the row did not accept the new value.
    bool Merge(std::unique_ptr<Variable> var, Variable *parent, std::string &refusal);
    // A member read for a container that is being expanded for the first time.
    Variable *AddChild(Variable *parent, std::unique_ptr<Variable> var);
    // Reads again every expanded container among the rows directly below parent that the
    // refresh confirmed, depth first. False when a reading failed.
    bool RefreshExpanded(Variable *parent, int parent_row, const Fetch &fetch);
    // Drops every row still stale with its members.
    void RemoveStale();

    // Shows the members, reading them first when there are none yet (fetch with row -1).
    // False when the element is no container, is expanded already, or has no members.
    bool Expand(Variable *var, const Fetch &fetch);
    // Hides the members; they stay for the next expansion.
    void Collapse(Variable *var);

    // The element's value changed outside a refresh (an edit).
    void Changed(Variable *var);

private:
    Variable::List &ListOf(Variable *parent);
    void ForEachRow(const std::function<void(Variable *)> &visit) const;
    void Notify(Variable *var);
    void RemoveStaleIn(Variable::List &list);
    int CountRows(const Variable *var) const;

    Variable::List m_top;
    VariableTreeObserver *m_observer = nullptr;
    // Where the last merge below the same parent matched: replies come in row order, so the
    // next match is usually just after it.
    const Variable *m_cursorParent = nullptr;
    std::size_t m_cursor = 0;
};
