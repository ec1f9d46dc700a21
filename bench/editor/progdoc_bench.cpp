// The program document core on a stored program: open, compile (F7), save in mode 3, and
// leaving an edited line (its check and re-listing). Prints the seconds of each, best of
// several runs. Usage: progdoc_bench PROGRAM.PROG WORK_DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "editor/ProgDocCore.h"
#include "platform/MsgBox.h"

namespace {

// Applies to the steps timed through Best; the line edits are averaged over kLineEdits instead.
constexpr int kRuns = 3;
constexpr int kLineEdits = 200;

// Stands in for the user, so no step waits for input: no password, no saved digests, and every
// question is declined. Boxes and messages go to stderr, which leaves stdout to the line of
// figures.
class QuietHost : public ProgDocHost {
public:
    void ShowBox(const std::string &text, Icon) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    std::vector<std::string> SavedDigests() override { return {}; }
    void Message(const std::string &text, const std::string &) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::string Title() override { return "Prog1"; }
    void ClearBuild(const std::string &) override {}
    void BuildLine(const std::string &, std::uint32_t) override {}
    void Status(const std::string &) override {}
    void StatusError(const std::string &) override {}
    bool Confirm(const std::string &) override { return false; }
    void BeginProgress(const std::string &, std::int64_t) override {}
    void StepProgress(std::int64_t) override {}
    void EndProgress() override {}
};

template <typename Step>
double Best(Step step)
{
    // Larger than a run can take, so the first run always replaces it.
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The middle line changed as typing does, then left: the check re-lists it.
double LeaveEditedLine(ProgDocCore &doc)
{
    TextObj &text = doc.Text();
    TextLine *line = text.Line(text.NumLines() / 2);
    const auto start = std::chrono::steady_clock::now();
    for (int edit = 0; edit < kLineEdits; ++edit) {
        // The result tells whether this call opened an action; EndAction is called only then,
        // which keeps the two paired.
        const bool opened = text.BeginAction(line->Index(), 0);
        line->InsertNative(0, " ", 1);
        if (opened)
            text.EndAction();
        // Set by hand because the text is changed directly here, and before EndLineEdit, which
        // ends the edit of this line.
        line->SetFlag(TextLine_EDITED);
        doc.EndLineEdit(line);
    }
    // The mean of one edit, not the best: 0.1 s for all 200 gives 0.0005 s.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           kLineEdits;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: progdoc_bench PROGRAM.PROG WORK_DIR\n");
        return 2;
    }
    const std::string program = argv[1];
    const std::string saved = std::string(argv[2]) + "/saved.PROG";
    QuietHost host;
    bool ok = true;
    // Each run opens into a new document, so making and destroying it count as part of the time.
    const double open = Best([&] {
        ProgDocCore doc(host);
        // After a failure the remaining runs skip their work; their times mean nothing, but ok
        // stays false and they are not printed.
        ok = ok && doc.Open(program, CfgFileMode_Auto, 3);
    });
    // This document is opened once, untimed, and serves the compile, the save and the line edits.
    ProgDocCore doc(host);
    // The IDE's default numbering, which has room for 30,000 lines.
    doc.settings.start_line = 1;
    doc.settings.line_increment = 1;
    ok = ok && doc.Open(program, CfgFileMode_Auto, 3);
    const double compile = Best([&] { ok = ok && doc.Compile(false); });
    doc.SetFileMode(CfgFileMode_BinaryPROGv6);
    const double save = Best([&] { ok = ok && doc.Save(saved); });
    // Comes last because it changes the text: the compile and the save see the program as it was
    // opened.
    const double leave = LeaveEditedLine(doc);
    if (!ok) {
        std::fprintf(stderr, "progdoc_bench: the program could not be opened, compiled or saved\n");
        return 1;
    }
    // Seconds in the order open, compile, save, one line edit; the last has more decimals as the
    // time of a single edit.
    std::printf("%.6f %.6f %.6f %.9f\n", open, compile, save, leave);
    return 0;
}
