/*
 * Turns a number typed into a status bar field into a caret move in an editor view or a coordinate
 * change in a dialog view. OnApply parses the text and passes the value to Go, which looks for a
 * target, acts on it and hands the focus back to the view. A failed parse or a missing target ends
 * in a beep.
 */
#include "app/ui/CIndicatorPos.h"

#include <wx/utils.h>

#include "editor/ui/CEditorView.h"
#include "platform/Diag.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"

bool CPositionField::Create(wxWindow *parent)
{
    KS_ASSERT(parent);
    const PositionFieldDef &def = kPositionFields[m_field];
    if (!CIndicatorEdit::Create(parent, KsCommandId(def.id), wxRect(), wxTE_RIGHT))
        return false;
    SetSize(GetSizeFromTextSize(GUI_GetStandardTextExtent(this, def.sample).x));
    return true;
}

void CPositionField::OnApply(const wxString &text)
{
    const std::optional<std::int64_t> value = PositionField_Parse(m_field, text.ToStdString());
    if (!value || !Go(*value))
        wxBell();
}

bool CPositionField::AcceptChar(int ch)
{
    return PositionField_AcceptChar(m_field, ch, ReplacesAll());
}

void CEditorPosField::OnCancel()
{
    CEditorView::FocusLastFocused();
}

bool CEditorPosField::Go(std::int64_t value)
{
    CEditorView *view = CEditorView::GetLastFocused();
    if (!view)
        return false;
    MoveCaret(*view, value);
    CEditorView::FocusLastFocused();
    return true;
}

void CLinePos::MoveCaret(CEditorView &view, std::int64_t value)
{
    view.GoToLine(static_cast<std::uint32_t>(value - 1));
}

void CColPos::MoveCaret(CEditorView &view, std::int64_t value)
{
    view.GoToColumn(static_cast<std::uint32_t>(value - 1));
}

void CProgLinePos::MoveCaret(CEditorView &view, std::int64_t value)
{
    // A program line is passed as typed, without the step down by one.
    view.GoToProgLine(static_cast<std::uint16_t>(value), 0, false);
}

void CDlgPosField::OnCancel()
{
    if (s_target)
        s_target->FocusView();
}

bool CDlgPosField::Go(std::int64_t value)
{
    if (!s_target)
        return false;
    s_target->SetCoord(m_index, static_cast<std::int32_t>(value));
    s_target->FocusView();
    return true;
}
