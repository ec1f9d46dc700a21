// The seven position fields of the status bar: the editor's line, column and program line,
// and the position and size of the selected dialog object. Enter moves there, Escape goes
// back to the view, and only the characters of a number can be typed.
#pragma once

#include <cstdint>

#include "shell/StatusPanes.h"
#include "shell/ui/CIndicator.h"
#include "shell/ui/StatusBar.h"

class CEditorView;

class CPositionField : public CIndicatorEdit {
public:
    explicit CPositionField(PositionField field) : m_field(field) {}
    // A child of the status bar with the field's id, as wide as its sample text.
    bool Create(wxWindow *parent);
    PositionField Field() const { return m_field; }

protected:
    void OnApply(const wxString &text) override;
    bool AcceptChar(int ch) override;
    // Carries out a valid value; false when there is nothing to act on.
    virtual bool Go(std::int64_t value) = 0;

private:
    PositionField m_field;
};

// Fields of the editor view that last had the focus.
class CEditorPosField : public CPositionField {
public:
    using CPositionField::CPositionField;

protected:
    void OnCancel() override;
    bool Go(std::int64_t value) final;
    virtual void MoveCaret(CEditorView &view, std::int64_t value) = 0;
};

class CLinePos : public CEditorPosField {
public:
    CLinePos() : CEditorPosField(Field_Line) {}

protected:
    explicit CLinePos(PositionField field) : CEditorPosField(field) {}
    void MoveCaret(CEditorView &view, std::int64_t value) override;
};

class CColPos : public CEditorPosField {
public:
    CColPos() : CEditorPosField(Field_Col) {}

protected:
    void MoveCaret(CEditorView &view, std::int64_t value) override;
};

class CProgLinePos : public CLinePos {
public:
    CProgLinePos() : CLinePos(Field_ProgLine) {}

protected:
    void MoveCaret(CEditorView &view, std::int64_t value) override;
};

// Fields of the last active dialog editor view; index 0 x, 1 y, 2 width, 3 height.
class CDlgPosField : public CPositionField {
public:
    CDlgPosField(PositionField field, int index) : CPositionField(field), m_index(index) {}
    // The view the fields act on; null while no dialog view claims them.
    static void SetTarget(DlgCoordTarget *target) { s_target = target; }
    static DlgCoordTarget *Target() { return s_target; }

protected:
    void OnCancel() override;
    bool Go(std::int64_t value) override;

private:
    int m_index;
    static inline DlgCoordTarget *s_target = nullptr;
};

class CXPos : public CDlgPosField {
public:
    CXPos() : CDlgPosField(Field_X, 0) {}
};

class CYPos : public CDlgPosField {
public:
    CYPos() : CDlgPosField(Field_Y, 1) {}
};

class CWidthPos : public CDlgPosField {
public:
    CWidthPos() : CDlgPosField(Field_Width, 2) {}
};

class CHeightPos : public CDlgPosField {
public:
    CHeightPos() : CDlgPosField(Field_Height, 3) {}
};
