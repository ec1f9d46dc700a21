// "Create New Array Member": asks for the index of a new member of an array property. The
// caller proposes an index before ShowModal and reads the answer after OK.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

class CArrayMemberDlg : public wxDialog {
public:
    enum { IDC_INDEX = 1118 };

    explicit CArrayMemberDlg(wxWindow *parent = nullptr);

    void SetIndex(int32_t index) { m_index = index; }
    int32_t Index() const { return m_index; }

    // A text that is no integer is refused with a message; the dialog stays open.
    bool TransferDataFromWindow() override;

private:
    int32_t m_index = 0;
};
