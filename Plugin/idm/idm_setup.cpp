/*
 * Lets the user edit the two IDM variant numbers in a modal dialog. The number rows are bound to
 * copies held by the dialog, and only a confirmed OK moves those copies into the caller's settings
 * and then into the profile, so Cancel leaves both untouched.
 */
#include "idm_setup.h"

#include <wx/statbox.h>

#include "dlp_settings.h"
#include "dlp_setup_ui.h"

namespace {

enum {
    id_font_variant = 1004,
    id_color_variant = 1005,
};

// Dialog 130.
class CIdmSetupDlg : public wxDialog {
public:
    CIdmSetupDlg(wxWindow *parent, IdmSettings &values)
        : wxDialog(parent, wxID_ANY, "Setup IDM Dialog Plug-In"), m_values(values),
          m_font_variant(values.font_variant), m_color_variant(values.color_variant)
    {
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        auto *load = new wxStaticBoxSizer(wxVERTICAL, this, "File-Load Options");
        Dlp_AddNumberRow(this, load, id_font_variant, "Use &Font Variant:", "", &m_font_variant,
                         99);
        Dlp_AddNumberRow(this, load, id_color_variant, "Use &Color Variant:", "", &m_color_variant,
                         99);
        sizer->Add(load, 0, wxEXPAND | wxALL, 8);
        Dlp_AddButtons(this, sizer);
        SetSizerAndFit(sizer);
        Bind(wxEVT_BUTTON, &CIdmSetupDlg::OnOk, this, wxID_OK);
    }

private:
    void OnOk(wxCommandEvent &)
    {
        // A rejected number returns here with nothing stored and the dialog still open; the copies
        // may be used only after the transfer.
        if (!Validate() || !TransferDataFromWindow())
            return;
        // The order follows the members of IdmSettings: font first, then colour.
        m_values = {m_font_variant, m_color_variant};
        Dlp_WriteSetting("FontVariant", m_font_variant);
        Dlp_WriteSetting("ColorVariant", m_color_variant);
        EndModal(wxID_OK);
    }

    IdmSettings &m_values;
    int m_font_variant;
    int m_color_variant;
};

}  // namespace

bool Idm_ShowSetup(IdmSettings &values)
{
    wxWindow *parent = nullptr;
    if (!Dlp_SetupParent(parent))
        return false;
    CIdmSetupDlg dialog(parent, values);
    return dialog.ShowModal() == wxID_OK;
}
