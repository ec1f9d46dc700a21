// A test suite whose run opens one document and has kestide's editor probe carry out steps
// over it; its tests read back what the probe wrote and the pictures it saved.
#pragma once

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include "KestideRun.h"

namespace kestide_gui {

class EditorProbeSuite : public ProbeSuite {
protected:
    static void Start(const std::string &name, const std::string &document, const std::string &text,
                      const std::string &steps)
    {
        if (!Prepare(name))
            return;
        const fs::path file = run->report / document;
        std::ofstream(file) << text;
        Probe(steps, {file.string()});
    }
    void SetUp() override
    {
        ProbeSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    wxInitializer m_init;
};

}  // namespace kestide_gui
