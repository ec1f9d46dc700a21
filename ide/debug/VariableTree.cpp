/*
 * Keeps the tree of elements and tells one observer about changes to it. A refresh relies on a
 * fixed order: MarkAllStale flags the shown rows, Merge unflags those a reply confirms,
 * RefreshExpanded reads the confirmed open containers, and RemoveStale destroys what is left. Row
 * numbers are not stored but counted by walking the tree, so they hold only until its shape
 * changes. The lists own the elements, and pointers handed out are valid while the element stays
 * in its list.
 */
#include "debug/VariableTree.h"

#include "platform/Diag.h"

namespace {

void VisitRows(const Variable::List &list, const std::function<void(Variable *)> &visit)
{
    for (const auto &var : list) {
        visit(var.get());
        if (var->TestFlag(Variable_EXPANDED))
            VisitRows(var->Children(), visit);
    }
}

// Searches from the cursor and goes round the end once, so replies in row order match on the first
// step. With 5 elements and cursor 4, positions 4, 0, 1, 2, 3 are tried; a cursor past the end is
// brought back by the remainder.
Variable *FindByIndex(const Variable::List &list, std::uint16_t index, std::size_t &cursor)
{
    const std::size_t count = list.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (cursor + step) % count;
        if (list[at]->index == index) {
            cursor = at + 1;
            return list[at].get();
        }
    }
    return nullptr;
}

}  // namespace

void VariableTree::Clear()
{
    m_top.clear();
    m_cursorParent = nullptr;
    m_cursor = 0;
    if (m_observer)
        m_observer->OnCleared();
}

void VariableTree::ForEachRow(const std::function<void(Variable *)> &visit) const
{
    VisitRows(m_top, visit);
}

std::vector<Variable *> VariableTree::Rows() const
{
    std::vector<Variable *> rows;
    ForEachRow([&rows](Variable *var) { rows.push_back(var); });
    return rows;
}

// Compares addresses and never reads through var, so it can be asked about an element that may
// have been removed.
int VariableTree::RowOf(const Variable *var) const
{
    int row = 0;
    int found = -1;
    ForEachRow([&](Variable *at) {
        if (at == var)
            found = row;
        ++row;
    });
    return found;
}

void VariableTree::Notify(Variable *var)
{
    if (m_observer)
        m_observer->OnChanged(var);
}

void VariableTree::Changed(Variable *var)
{
    Notify(var);
}

Variable::List &VariableTree::ListOf(Variable *parent)
{
    // The members are only appended to through the container, so the cast keeps them sound.
    return parent ? const_cast<Variable::List &>(parent->Children()) : m_top;
}

void VariableTree::MarkAllStale()
{
    ForEachRow([this](Variable *var) {
        var->SetFlag(Variable_STALE);
        if (var->TestFlag(Variable_CHANGED)) {
            var->ClearFlag(Variable_CHANGED);
            Notify(var);
        }
    });
}

Variable *VariableTree::Append(std::unique_ptr<Variable> var)
{
    KS_ASSERT(var && "new_var");
    Variable *added = m_top.emplace_back(std::move(var)).get();
    if (m_observer)
        m_observer->OnAdded(added);
    return added;
}

Variable *VariableTree::AddChild(Variable *parent, std::unique_ptr<Variable> var)
{
    KS_ASSERT(parent && var && "child_var");
    Variable *added = parent->AddChild(std::move(var));
    if (m_observer)
        m_observer->OnAdded(added);
    return added;
}

bool VariableTree::Merge(std::unique_ptr<Variable> var, Variable *parent, std::string &refusal)
{
    KS_ASSERT(var && "new_var");
    Variable::List &list = ListOf(parent);
    if (m_cursorParent != parent) {
        m_cursorParent = parent;
        m_cursor = 0;
    }
    Variable *row = FindByIndex(list, var->index, m_cursor);
    if (!row) {
        if (!var->IsContainer())
            var->SetFlag(Variable_CHANGED);
        if (!parent)
            return Append(std::move(var)) != nullptr;
        AddChild(parent, std::move(var));
        Notify(parent);
        return true;
    }
    // The row is confirmed before its value is tried, so a refused value does not get it removed
    // by RemoveStale.
    row->ClearFlag(Variable_STALE);
    bool changed = row->Rename(var->Name());
    const std::string value = var->ValueText();
    if (value != row->ValueText()) {
        if (!row->SetValueText(value)) {
            refusal = row->RefusalText(value);
            return false;
        }
        if (!row->IsContainer())
            row->SetFlag(Variable_CHANGED);
        changed = true;
    }
    if (changed)
        Notify(row);
    return true;
}

int VariableTree::CountRows(const Variable *var) const
{
    int count = 1;
    if (var->TestFlag(Variable_EXPANDED))
        for (const auto &child : var->Children())
            count += CountRows(child.get());
    return count;
}

bool VariableTree::RefreshExpanded(Variable *parent, int parent_row, const Fetch &fetch)
{
    Variable::List &list = ListOf(parent);
    // The first member sits one row below its parent, the first top-level element at row 0. If the
    // parent is row 4 and its first member is open with three plain members, the next member is
    // row 5 + 4 = 9.
    int row = parent ? parent_row + 1 : 0;
    for (std::size_t at = 0; at < list.size(); ++at) {
        Variable *var = list[at].get();
        if (var->IsContainer() && var->TestFlag(Variable_EXPANDED) &&
            !var->TestFlag(Variable_STALE) && !fetch(var, row))
            return false;
        // Counted after the fetch, since the reading may have added members.
        row += CountRows(var);
    }
    return true;
}

void VariableTree::RemoveStaleIn(Variable::List &list)
{
    for (std::size_t at = 0; at < list.size();) {
        Variable *var = list[at].get();
        if (!var->TestFlag(Variable_STALE)) {
            if (var->TestFlag(Variable_EXPANDED))
                RemoveStaleIn(ListOf(var));
            ++at;
            continue;
        }
        // The parent is read before the erase destroys the element; afterwards var is just an
        // address for the observer. The position stays put because the next element has moved into
        // it.
        Variable *parent = var->Parent();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        if (m_observer)
            m_observer->OnRemoved(parent, var);
    }
}

void VariableTree::RemoveStale()
{
    RemoveStaleIn(m_top);
    // The remembered parent may have been destroyed, and a new element could get the same address.
    m_cursorParent = nullptr;
    m_cursor = 0;
}

bool VariableTree::Expand(Variable *var, const Fetch &fetch)
{
    if (!var || !var->IsContainer() || var->TestFlag(Variable_EXPANDED))
        return false;
    if (var->Children().empty() && !fetch(var, -1))
        return false;
    if (var->Children().empty()) {
        var->ClearFlag(Variable_EXPANDED);
        return false;
    }
    var->SetFlag(Variable_EXPANDED);
    Notify(var);
    return true;
}

void VariableTree::Collapse(Variable *var)
{
    if (!var || !var->TestFlag(Variable_EXPANDED))
        return;
    // MarkAllStale reaches shown rows only, so a mark left on a hidden member would still be there
    // at the next expansion.
    VisitRows(var->Children(), [this](Variable *member) {
        if (member->TestFlag(Variable_CHANGED)) {
            member->ClearFlag(Variable_CHANGED);
            Notify(member);
        }
    });
    var->ClearFlag(Variable_EXPANDED);
    Notify(var);
}
