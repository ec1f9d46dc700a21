// A scripted host for the document core: passwords answered from a list, boxes, output
// and status lines recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/ProgDocCore.h"

// Lets a test drive the document core without a window. Calls that only report something append it
// to a public vector. Calls that need an answer take it from the fields answers, saved_digests,
// title and confirm, which the test sets before the core asks. The two helpers below it fill a
// document with given lines and read its lines back for comparison.
class FakeProgDocHost : public ProgDocHost {
public:
    void ShowBox(const std::string &text, Icon) override { boxes.push_back(text); }
    // Each call uses up one answer. With answers {"a", "b"} the first two calls give the digests
    // of "a" and "b" and the third gives nullopt, yet asked is 3: it also counts questions left
    // unanswered.
    std::optional<std::string> AskPassword() override
    {
        ++asked;
        if (answers.empty())
            return std::nullopt;
        std::string answer = answers.front();
        answers.pop_front();
        return GetPswdMD5(answer);
    }
    void PasswordAccepted(const std::string &digest) override { accepted.push_back(digest); }
    std::vector<std::string> SavedDigests() override { return saved_digests; }
    // Shares boxes with ShowBox, so the order between the two kinds is kept.
    void Message(const std::string &text, const std::string &) override { boxes.push_back(text); }
    std::string Title() override { return title; }
    void ClearBuild(const std::string &) override { build.clear(); }
    void BuildLine(const std::string &text, std::uint32_t ident) override
    {
        build.push_back(text);
        links.push_back(ident);
    }
    void Status(const std::string &text) override { status.push_back(text); }
    // An error line goes into both lists: status keeps the full order, errors picks out these
    // lines.
    void StatusError(const std::string &text) override
    {
        status.push_back(text);
        errors.push_back(text);
    }
    bool Confirm(const std::string &question) override
    {
        questions.push_back(question);
        return confirm;
    }

    void BeginProgress(const std::string &text, std::int64_t range) override
    {
        progress_text = text;
        progress_range = range;
        progress_positions.clear();
        progress_shown = true;
    }
    void StepProgress(std::int64_t position) override { progress_positions.push_back(position); }
    // Text, range and positions stay readable after the end, until the next BeginProgress replaces
    // them.
    void EndProgress() override { progress_shown = false; }

    std::string title = "Prog1";
    std::deque<std::string> answers;  // typed passwords; their digests are answered
    std::vector<std::string> accepted;
    std::vector<std::string> saved_digests;
    int asked = 0;
    std::vector<std::string> boxes;
    std::vector<std::string> build;
    std::vector<std::uint32_t> links;
    std::vector<std::string> status;
    std::vector<std::string> errors;  // the status lines shown as errors
    std::vector<std::string> questions;
    bool confirm = false;
    std::string progress_text;
    std::int64_t progress_range = 0;
    std::vector<std::int64_t> progress_positions;
    bool progress_shown = false;
};

// The document's lines without colour codes.
inline std::vector<std::string> PlainLines(TextObj &text)
{
    std::vector<std::string> lines;
    for (TextLine *line = text.FirstLine(); line != nullptr; line = line->Next())
        lines.push_back(PlainLineText(*line));
    return lines;
}

// Needs at least one line, since front() is read unchecked. With {"a", "b"}, "a" goes into the
// line a new document already has and "b" into one added TextLine. The flag is up only while the
// lines go in.
inline void SetLines(ProgDocCore &doc, int mode, const std::vector<std::string> &lines)
{
    doc.New(mode);
    TextObj &text = doc.Text();
    text.SetFlag(TextObj_NO_UNDO);
    text.FirstLine()->InsertNative(0, lines.front().c_str(), lines.front().size());
    for (std::size_t i = 1; i < lines.size(); ++i)
        (new TextLine(&text))->InsertNative(0, lines[i].c_str(), lines[i].size());
    text.ClearFlag(TextObj_NO_UNDO);
}
