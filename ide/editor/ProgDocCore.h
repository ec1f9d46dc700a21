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
#include "shell/CfgRegistry.h"

inline bool IsProgramMode(int mode)
{
    return mode >= CfgFileMode_BinaryPROG && mode <= CfgFileMode_BinaryPROGv6;
}

// What the document core asks of its surroundings.
class ProgDocHost : public KsReporter {
public:
    // The password of a protected program, or none when the user cancels.
    virtual std::optional<std::string> AskPassword() = 0;
    // The digests of the saved passwords, tried before asking.
    virtual std::vector<std::string> SavedDigests() = 0;
    // A box with a title (invalid password and the like).
    virtual void Message(const std::string &text, const std::string &title) = 0;
    // The Build output: cleared, and lines linked to a text line's identity (0: none).
    virtual void ClearBuild(const std::string &source_name) = 0;
    virtual void BuildLine(const std::string &text, std::uint32_t ident) = 0;
    virtual void Status(const std::string &text) = 0;
};

// Numbering, indentation and checking settings of a compile.
struct ProgCompileSettings {
    std::uint16_t start_line = 10;
    std::uint16_t line_increment = 10;
    bool re_indent = false;
    int indent_size = 0;
    int tab_size = 3;
    bool space_depend = false;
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

    // A fresh document with one empty line.
    void New(int mode);
    // Reads the file in the mode (Auto: by its name); false after the failure was shown.
    bool Open(const std::string &path, int mode, int tab_size);
    // Compiles a program mode's text; keep leaves the program for writing.
    bool Compile(bool keep);
    // Saves under the path in the document's mode; false after the failure was shown.
    bool Save(const std::string &path);

    TextObj &Text() { return m_text; }
    int FileMode() const { return m_mode; }
    void SetFileMode(int mode);
    // The digest of the program's password (32 hexadecimal digits), empty for none.
    const std::string &Digest() const { return m_digest; }
    void SetDigest(const std::string &digest) { m_digest = digest; }
    int Codepage() const { return m_codepage; }
    const std::string &Path() const { return m_path; }
    ProgCompileSettings settings;

private:
    bool DecodeProgram(const char *data, std::size_t size);
    bool Authorise();
    void DecodeText(class FileReader &reader, int tab_size);
    void AppendLine(const std::string &bytes, std::uint16_t prog_line = 0,
                    std::int16_t stmt_flags = 0);
    std::uint32_t CompileLines(std::uint32_t &count);
    bool WriteProgram(class FileWriter &writer);
    void WriteText(class FileWriter &writer);

    ProgDocHost &m_host;
    TextObj m_text;
    std::unique_ptr<KsProgram> m_program;
    int m_mode = CfgFileMode_BinaryPROGv6;
    int m_codepage = 0;
    std::string m_digest;
    std::string m_path;
};

// The line's bytes without colour codes.
std::string PlainLineText(const TextLine &line);
