// The program document's logic without windows: opening program files and text files into
// a TextObj, compiling the text through the program bridge with linked error lines, and
// saving in every file mode through the file layer. The window document drives it; prompts,
// the Build output and the status bar come through the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/KsProgram.h"
#include "editor/TextObj.h"
#include "files/FileAccess.h"
#include "shell/CfgBreakpoints.h"
#include "shell/CfgRegistry.h"

class TextLine;

// What the document core asks of its surroundings.
class ProgDocHost : public KsReporter {
public:
    // The digest of the password the user gives for a protected program, or none when the
    // user cancels.
    virtual std::optional<std::string> AskPassword() = 0;
    // A digest that AskPassword gave opened the program.
    virtual void PasswordAccepted(const std::string &digest) { (void)digest; }
    // The digests of the saved passwords, tried before asking.
    virtual std::vector<std::string> SavedDigests() = 0;
    // A box with a title (invalid password and the like).
    virtual void Message(const std::string &text, const std::string &title) = 0;
    // The document's title ("Prog1"), its name while it has no path.
    virtual std::string Title() = 0;
    // The Build output: cleared, and lines linked to a text line's identity (0: none).
    virtual void ClearBuild(const std::string &source_name) = 0;
    virtual void BuildLine(const std::string &text, std::uint32_t ident) = 0;
    virtual void Status(const std::string &text) = 0;
    // A status-bar message in the error colours.
    virtual void StatusError(const std::string &text) = 0;
    // A Yes/No question whose default is No; true for Yes.
    virtual bool Confirm(const std::string &question) = 0;
    // The status bar's progress display over 0..range while a file is read; the positions
    // come in order until the display ends. A host without a display ignores them.
    virtual void BeginProgress(const std::string &text, std::int64_t range)
    {
        (void)text;
        (void)range;
    }
    virtual void StepProgress(std::int64_t position) { (void)position; }
    virtual void EndProgress() {}
};

// A segment of the compiled or read program: its name, its index (the root is 1) and the
// program line number of its first line.
struct ProgSegment {
    std::string name;
    int index;
    unsigned first_line;
};

// Numbering, indentation and checking settings of a compile.
struct ProgCompileSettings {
    std::uint16_t start_line = 10;
    std::uint16_t line_increment = 10;
    bool re_indent = false;
    int indent_size = 0;
    int tab_size = 3;
    bool space_depend = false;
    bool syntax_check = true;
};

class ProgDocCore {
public:
    explicit ProgDocCore(ProgDocHost &host);

    // "Prog<n>" or "Text<n>" with one counter for both kinds.
    static std::string NewTitle(int mode);
    static void ResetTitleCounter();
    // The mode a name chooses: ".PROG" in any case gives 1, anything else 4.
    static int ModeForName(const std::string &path);
    // A program mode's name ends in ".PROG" (any case): added, with "." unless one ends it.
    static void AdjustFileName(std::string &path, int mode);

    // The range of the progress an open shows.
    static constexpr std::int64_t kOpenProgressRange = 10000;
    // The progress position after the line-th line (from 1) read: the count, restarting at
    // 1000 after the end of the range, so that long files keep the display moving.
    static std::int64_t OpenProgressPosition(std::uint64_t line);

    // A fresh document with one empty line.
    void New(int mode);
    // Reads the file in the mode (Auto: by its name); false after the failure was shown.
    bool Open(const std::string &path, int mode, int tab_size);
    // Reads what a reader delivers in the document's mode (the open without the file).
    // name: the file as the user knows it, for the boxes about a damaged program.
    bool Decode(FileReader &reader, int tab_size, const std::string &name);
    // The runtime's copy of a program, delivered by a debug session: read-only, without a
    // path of its own. False after the failure was shown.
    bool OpenDebugCopy(FileReader &reader);
    // Before the first change to a line: its colour codes go, in one undo action, so that the
    // typing lands in plain text. Whether the line changed.
    bool BeginLineEdit(TextLine *line);
    // The check when the caret leaves a line of a program document: an error marks the line
    // and shows it in the status bar; a valid line is replaced by its listing in one undo
    // action. Whether the line must be repainted.
    bool EndLineEdit(TextLine *line);
    // Compiles a program mode's text; keep leaves the program for writing.
    bool Compile(bool keep);
    // Saves under the path in the document's mode; false after the failure was shown. A
    // save deletes the auto-save copy.
    bool Save(const std::string &path);

    // Writes every line without colour codes, CR LF ended, to the copy (a private file,
    // 0600); a copy under an earlier name is deleted. False when it could not be written.
    bool AutoSave(const std::string &copy_path);
    void DeleteAutosaveFile();
    // The session ends with the text unsaved: the copy is brought up to date and outlives the
    // document, whose closing no longer deletes it. False when no copy could be written.
    bool KeepAutoSaveCopy(const std::string &copy_path);
    // The text becomes the copy's lines, modified; the copy serves as the document's auto-save
    // copy from now on, so that a save or the next auto-save removes it.
    void RestoreCopy(const std::string &copy_path, const std::vector<std::string> &lines);
    const std::string &AutoSaveName() const { return m_autoSaveName; }

    // The program's segments as of the last compile or open.
    const std::vector<ProgSegment> &Segments() const { return m_segments; }
    // Breakpoint marks (with temp_stops also the temporary stops, which are then cleared) to
    // records of the list; a mark on a line without a program line or outside every segment
    // is dropped. Whether a mark was dropped or cleared.
    bool CollectBreakpoints(CfgBreakpoints &list, bool temp_stops = false);
    // The list's records of this file give way to the records of the marks, keeping the
    // runtime's name of the file; the list is marked modified (and for resending) only when
    // its records of this file changed. Whether a mark was dropped or cleared.
    bool StoreBreakpoints(CfgBreakpoints &list, bool temp_stops);
    // The list's records of this file to marks.
    void ApplyBreakpoints(CfgBreakpoints &list);
    // Clears the mark a record of this file names; true when there was one.
    bool ClearBreakpoint(const CfgBreakpoint &record);

    TextObj &Text() { return m_text; }
    int FileMode() const { return m_mode; }
    // A program that becomes a text loses its colour codes, statement marks and segments.
    void SetFileMode(int mode);
    // The digest of the program's password (32 hexadecimal digits), empty for none.
    const std::string &Digest() const { return m_digest; }
    void SetDigest(const std::string &digest) { m_digest = digest; }
    int Codepage() const { return m_codepage; }
    void SetCodepage(int codepage) { m_codepage = codepage; }
    const std::string &Path() const { return m_path; }
    ProgCompileSettings settings;

private:
    bool DecodeProgram(const char *data, std::size_t size, const std::string &name);
    bool Authorise();
    void DecodeText(FileReader &reader, int tab_size);
    void ReplaceLine(TextLine *line, const std::string &bytes);
    void ReplaceLineUndoably(TextLine *line, const std::string &bytes);
    void DropProgramMarks();
    bool ToProgramCharset(std::string &text) const;
    std::string FromProgramCharset(std::string listing) const;
    KsProgram &Program();
    void CollectSegments();
    const ProgSegment *SegmentOf(unsigned prog_line) const;
    TextLine *BreakpointLine(const CfgBreakpoint &record);
    // One empty line, unmodified, no undo.
    void StartEmpty();
    void AppendLine(const std::string &bytes, std::uint16_t prog_line = 0,
                    std::int16_t stmt_flags = 0);
    std::uint32_t CompileLines(std::uint32_t &count);
    bool WriteProgram(FileWriter &writer);
    void WriteText(FileWriter &writer);

    ProgDocHost &m_host;
    TextObj m_text;
    std::unique_ptr<KsProgram> m_program;
    int m_mode = CfgFileMode_BinaryPROGv6;
    int m_codepage = 0;
    std::string m_digest;
    std::string m_path;
    std::string m_autoSaveName;
    std::vector<ProgSegment> m_segments;
};

// The line's bytes without colour codes.
std::string PlainLineText(const TextLine &line);
