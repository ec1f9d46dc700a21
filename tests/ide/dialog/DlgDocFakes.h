// A dialog document's window side in memory, for tests that run the real document logic:
// files written through it land in its file map when committed, and every question, status
// text and recent-file entry is recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DlgLoadFakes.h"
#include "dialog/DlgFileDoc.h"

namespace dlgfake {

// Declared ahead because each class names the other; MemOutFile::Commit needs the full class, so
// its body sits in the source file.
class FakeDocUi;

// A file written in memory: it replaces the old content only when committed.
class MemOutFile final : public DlgOutFile {
public:
    // Opening a writer touches nothing in the file map, so one that is dropped without Commit
    // leaves the old content in place.
    MemOutFile(FakeDocUi &ui, std::string path) : m_ui(ui), m_path(std::move(path)) {}
    void Append(const char *text, std::size_t length) override { m_text.append(text, length); }
    bool Commit() override;

private:
    // A plain reference: the window side must outlive the writers it hands out.
    FakeDocUi &m_ui;
    std::string m_path;
    std::string m_text;
};

// Joins the memory host to the document's window interface. The loader calls are forwarded with a
// qualified name on purpose: an unqualified call would pick the override itself and recurse
// without end. Views, the browse tree and the property window are absent, so code under test gets
// null for them.
class FakeDocUi final : public MemLoadHost, public DlgFileDocUi {
public:
    // DlgLoadHost through the memory host.
    bool ReadFile(const std::string &p, std::string &b) override
    {
        return MemLoadHost::ReadFile(p, b);
    }
    bool FileExists(const std::string &p) override { return MemLoadHost::FileExists(p); }
    const char *EnvironmentValue(const std::string &n) override
    {
        return MemLoadHost::EnvironmentValue(n);
    }
    void ErrorBox(const std::string &t) override { MemLoadHost::ErrorBox(t); }
    bool AskYesNo(const std::string &t) override { return MemLoadHost::AskYesNo(t); }
    bool ProgDocOpening() override { return false; }
    void StepProgress(int p) override { MemLoadHost::StepProgress(p); }

    DlgView *ShowAnchor(DlgAnchor &, bool) override { return nullptr; }
    DlgView *OtherView(DlgAnchor &, DlgView *) override { return nullptr; }
    void CloseViews(DlgAnchor &) override {}
    void UpdateOtherViews(DlgView &, const DlgViewUpdate &) override {}
    DlgBrowseTree *BrowseTree() override { return nullptr; }
    DlgPropWindow *PropWindow() override { return nullptr; }
    void SetPathName(const std::string &path, bool add_to_mru) override
    {
        // "/save/a.dlg" gives "a.dlg". Without a slash rfind returns npos, npos + 1 wraps to 0,
        // and the whole path becomes the title.
        title = path.substr(path.rfind('/') + 1);
        if (add_to_mru)
            recent.push_back(path);
    }
    void SetDocTitle(const std::string &text) override { title = text; }
    std::string Title() override { return title; }
    void ModifiedChanged(bool) override {}
    bool FindOtherByPath(const std::string &path, bool activate) override
    {
        DlgFileDoc *other = DlgFileDoc_FindByPath(path, doc);
        // A path lands in the list only when a document was found and the caller asked for
        // activation; a mere lookup leaves no trace.
        if (other && activate)
            activated.push_back(path);
        return other != nullptr;
    }
    DlgAnswer AskSave(const std::string &text, bool) override
    {
        // The question is kept and the answer comes from save_answer, which a test sets
        // beforehand; the default is No.
        questions.push_back(text);
        return save_answer;
    }
    void Status(DlgStatus kind, const std::string &text) override
    {
        // An empty Info text is not recorded, while an empty text of another kind is.
        if (kind != DlgStatus::Info || !text.empty())
            status.push_back(text);
    }
    void BeginProgress(const std::string &, int) override {}
    void EndProgress() override {}
    void WaitCursor(bool) override {}
    void EditSource(const std::string &name, int line) override
    {
        edited = name + ":" + std::to_string(line);
    }
    bool SaveAs(const std::string &suggested) override
    {
        // Only the suggestion is kept; the false result tells the caller that nothing was saved.
        save_as = suggested;
        return false;
    }
    std::string SaveDirectory() override { return "/save"; }
    void Opened(DlgAnchor &first) override { opened = &first; }
    std::unique_ptr<DlgOutFile> OpenWriter(const std::string &path) override
    {
        // Counts writers opened, whether or not they are committed later.
        ++writers;
        return std::make_unique<MemOutFile>(*this, path);
    }
    std::string EtcDir() override { return "/etc/"; }

    // Not owned, and null until a test sets it; FindOtherByPath hands it to the search.
    DlgFileDoc *doc = nullptr;
    std::string title;
    std::vector<std::string> recent;
    std::vector<std::string> activated;
    std::vector<std::string> status;
    std::string edited;
    std::string save_as;
    DlgAnchor *opened = nullptr;  // the dialog shown after the last open
    DlgAnswer save_answer = DlgAnswer::No;
    int writers = 0;
    // Set to false to make the commits of writers fail with the file map unchanged.
    bool commit_ok = true;
};

}  // namespace dlgfake
