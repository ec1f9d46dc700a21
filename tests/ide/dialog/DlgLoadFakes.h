// A load host over files in memory, and the in-tree test plug-in module (dlp-test: a saving
// ".tdlg" and an import-only ".tform" file type) loaded through the plug-in host.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dialog/DlgLoad.h"
#include "shell/PluginID.h"

namespace dlgfake {

class MemLoadHost : public DlgLoadHost {
public:
    bool ReadFile(const std::string &path, std::string &bytes) override;
    bool FileExists(const std::string &path) override { return files.count(path) != 0; }
    const char *EnvironmentValue(const std::string &name) override;
    void ErrorBox(const std::string &text) override { boxes.push_back(text); }
    bool AskYesNo(const std::string &text) override;
    bool ProgDocOpening() override { return prog_doc_opening; }
    void StepProgress(int position) override { progress.push_back(position); }

    std::map<std::string, std::string> files;
    std::map<std::string, std::string> env;
    std::vector<std::string> reads;      // every path asked for
    std::vector<std::string> boxes;      // plain error boxes
    std::vector<std::string> questions;  // Yes/No boxes
    std::vector<int> progress;
    bool answer_yes = false;
    bool prog_doc_opening = false;
};

// The test module's plug-in entry (loaded once per process).
PluginID &TestPlugin();
const PluginFileType &TestType(int index);

}  // namespace dlgfake
