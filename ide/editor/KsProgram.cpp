/*
 * Compiles source text line by line into a segment chain, giving each stored line its statement
 * flags and, when wanted, its indentation and listing, and moves whole programs to and from
 * images. Reading runs Load, then CheckPassword if needed, then ReadSegments; writing runs
 * PrepareImage, then WriteImage. Both paths share the context m_hdr, and Report drops it on
 * failure. Library calls that may change the global chain are followed by copying seg_chain back
 * into m_root, so the two stay in step.
 */
#include "editor/KsProgram.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "cg_line.h"
#include "ide_compile.h"
#include "keywords.h"
#include "lister.h"
#include "proglib.h"
#include "seg_chain.h"

namespace {

constexpr word_t COMMENT_TOKEN = 0x0227;  // "! "
constexpr word_t DEF_FN_TOKEN = 0x02ED;
constexpr int MAX_INDENT_COLUMN = 80;
constexpr std::uint32_t MAX_NEXT_LINE = MAX_LINE_NUMBER;
constexpr char NUMBERS_USED_UP[] = "MAXIMUM NUMBER OF PROGRAM LINES EXCEEDED";
constexpr char INDENT_ERROR[] = "INTERNAL ERROR #1004 DURING INDENT";

// The segment whose symbols the lister may ask for.
const Segment *cur_segment = nullptr;

int list_symbol_hook(const Segment *seg, unsigned id, char *buf)
{
    // The lister calls back with a segment but no program, so ListAt announces the segment
    // beforehand; a mismatch means the line was listed by some other route.
    assert(cur_segment == seg && "cur_segment == seg");
    return prog_symbol_text(seg, id, buf);
}

// Keyword indexes, colour markers and the symbol hook, once per process.
void InitLibrary()
{
    // A function-local static is initialised by the first call and skipped afterwards, so later
    // KsProgram objects don't rebuild the indexes or reset the lister.
    static const bool done = [] {
        pkeywd_init();
        skeywd_init();
        list_ctrl(LIST_RESET, nullptr);
        list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_colours));
        list_symbol_name = list_symbol_hook;
        return true;
    }();
    (void)done;
}

// The statement token of a line, after its label and the extension escape; 0 when the line
// ends before it.
word_t StatementToken(const word_t *line)
{
    const int length = pl_length(line);
    // Words 0 and 1 are the line's head: the number, then length and indent column. With both a
    // label and the escape present, the token is at word 4; each step checks the length first, so
    // a short line is never read past its end.
    int pos = 2;
    if (pos < length && is_symtab_id(line[pos]))
        ++pos;
    if (pos < length && line[pos] == EXT_PKEYWORD)
        ++pos;
    return pos < length ? line[pos] : 0;
}

std::string ListAt(const Segment *seg, const word_t *line, int flags)
{
    // Set just for the duration of list_line, because the hook takes it from a file-wide variable.
    // Nested or concurrent listings would overwrite each other's segment.
    cur_segment = seg;
    std::string text = list_line(seg, line, flags | LIST_NO_NUMBER);
    cur_segment = nullptr;
    return text;
}

}  // namespace

// ---- ProgIter ----------------------------------------------------------------------------

ProgIter ProgIter::AtFirstLine(Segment *segment)
{
    return {segment, segment != nullptr && segment->codesz > 0 ? segment->code : nullptr};
}

bool ProgIter::NextSegment()
{
    if (seg == nullptr || seg->next == nullptr)
        return false;
    // Leaving lp null makes the next NextLine start at this segment's first line instead of
    // stepping past it.
    seg = seg->next;
    lp = nullptr;
    return true;
}

bool ProgIter::NextLine()
{
    if (seg == nullptr)
        return false;
    if (lp != nullptr) {
        const int pos = int(lp - seg->code);
        const int length = seg_line_length(seg, pos);
        // A zero length means there is no line there. With codesz 12, a 7-word line at 0 leads to
        // the one at 7; a 5-word line at 7 ends at 12, which is not below codesz, so the search
        // moves to the following segments.
        if (length > 0 && pos + length < seg->codesz && seg_line_length(seg, pos + length) > 0) {
            lp += length;
            return true;
        }
    } else if (seg_line_length(seg, 0) > 0) {
        lp = seg->code;
        return true;
    }
    // Segments without lines are skipped. The position changes only once a line is found, so after
    // false the iterator still stands where it was.
    for (Segment *next = seg->next; next != nullptr; next = next->next) {
        if (seg_line_length(next, 0) > 0) {
            seg = next;
            lp = next->code;
            return true;
        }
    }
    return false;
}

std::string GetPswdMD5(const std::string &text)
{
    return ks__prog_pswd_md5(text.data(), text.size());
}

// ---- KsProgram ---------------------------------------------------------------------------

KsProgram::KsProgram(KsReporter &reporter, std::string file_name)
    : m_reporter(reporter), m_fileName(std::move(file_name))
{
    InitLibrary();
}

KsProgram::~KsProgram()
{
    FreeChain();
}

void KsProgram::MakeCurrent() const
{
    // Library calls such as seg_free_all take no chain argument and work on this global. Without
    // the switch they would act on whichever program was used last.
    seg_chain = m_root;
}

void KsProgram::FreeChain()
{
    MakeCurrent();
    seg_free_all();
    m_root = nullptr;
}

std::uint32_t KsProgram::Clear()
{
    // Clear leaves no root, so IsEmpty becomes true, while New ends with the root that
    // seg_create_root made.
    FreeChain();
    m_nextLine = start_line;
    m_depth = 0;
    return m_nextLine;
}

bool KsProgram::New()
{
    MakeCurrent();
    const bool created = seg_create_root();
    m_root = seg_chain;
    m_nextLine = start_line;
    m_depth = 0;
    return created;
}

int KsProgram::CheckLine(const char *text, int length, bool allow_space_dependent,
                         std::string *listing, std::uint32_t *flags)
{
    *flags = 0;
    // The line is compiled into a local segment, and neither m_root nor m_nextLine is touched
    // here, so checking a line uses up no number.
    Segment checked{};
    int result = cg_ide_check_line(text, length, false, &checked);
    // The second attempt runs only if the first failed and the caller permits it; the error text
    // kept is then that of the second attempt.
    if (result == LINE_ERROR && allow_space_dependent)
        result = cg_ide_check_line(text, length, true, &checked);
    if (result == LINE_ERROR)
        m_error = cg_error_message();
    if (result != LINE_DONE)
        return result;
    const t_PKEYWORD *keyword = pkeywd_find(StatementToken(checked.code));
    if (keyword == nullptr) {
        m_error = INDENT_ERROR;
        return LINE_ERROR;
    }
    *flags = keyword->flags;
    if (listing != nullptr)
        *listing = ListAt(&checked, checked.code, LIST_NO_CONVERT);
    return result;
}

int KsProgram::StoreLine(const char *text, int length, std::string *listing,
                         std::uint32_t *line_number, std::uint32_t *flags)
{
    *flags = 0;
    // Tested before compiling, so nothing is stored once the numbers run out, and *line_number is
    // left unset. MAX_NEXT_LINE itself can still be used.
    if (m_nextLine > MAX_NEXT_LINE) {
        m_error = NUMBERS_USED_UP;
        return LINE_ERROR;
    }
    *line_number = m_nextLine;
    MakeCurrent();
    // Taken before compiling because DropLine needs it to undo the line: a result in a different
    // segment means a new one was opened, and old_symsz is where the old symbol table ended.
    Segment *const last = ide_last_segment();
    const int old_symsz = last != nullptr ? last->symsz : 0;
    Segment *seg = nullptr;
    int pos = 0;
    int result = cg_ide_store_line(text, length, false, &seg, &pos);
    if (result == LINE_ERROR && space_depend)
        result = cg_ide_store_line(text, length, true, &seg, &pos);
    // Copied whatever the result, since storing the first line of an empty program can create the
    // root.
    m_root = seg_chain;
    if (result == LINE_ERROR)
        m_error = cg_error_message();
    if (result == LINE_DONE) {
        word_t *line = seg->code + pos;
        const word_t token = StatementToken(line);
        const t_PKEYWORD *keyword = pkeywd_find(token);
        if (keyword == nullptr) {
            DropLine(seg, pos, seg != last, old_symsz);
            m_error = INDENT_ERROR;
            return LINE_ERROR;
        }
        // With auto_indent off the compiled column stays and m_depth isn't tracked, even across
        // block statements.
        if (auto_indent != 0)
            Indent(seg, line, keyword->flags, token);
        *flags = keyword->flags;
        if (listing != nullptr) {
            *listing = ListAt(seg, line, LIST_NO_CONVERT);
            line[0] = word_t((line[0] & 0x8000) | m_nextLine);
        }
    }
    // Empty and rejected lines use up a number too: starting at 10 with increment 10, an error in
    // the second line still leaves 30 for the third. The early returns above don't advance.
    m_nextLine += increment;
    return result;
}

// A line the indentation cannot place leaves nothing behind: its code, the symbols it added
// and the segment it opened.
void KsProgram::DropLine(Segment *seg, int pos, bool new_segment, int old_symsz)
{
    // Freeing the segment takes its code and symbols with it and may change the chain's root, so
    // m_root is read again. Otherwise cutting both sizes back to their old values removes the
    // line.
    if (new_segment) {
        seg_free(seg);
        m_root = seg_chain;
        return;
    }
    seg->codesz = pos;
    seg->symsz = old_symsz;
}

void KsProgram::Indent(Segment *seg, word_t *line, std::uint32_t flags, word_t token)
{
    const bool segment_header = seg != m_root && line == seg->code;
    // Closing happens before the column is computed and opening after it. With base_column 7 and
    // step 4, an opening line lands at 7, its body at 11 and the closing line at 7 again. A line
    // with both flags steps out for itself and back in for what follows. The test keeps a surplus
    // closing line from making the depth negative.
    if (IsBlockClose(flags) && m_depth > 0)
        --m_depth;
    // The first line of a segment other than the root starts afresh, so blocks left open in the
    // previous segment don't shift it.
    if (segment_header)
        m_depth = 0;
    if (token != COMMENT_TOKEN) {
        int column = base_column + step * m_depth;
        // Only the column is capped, not the depth, so closing lines still bring deep nesting back
        // correctly.
        if (column > MAX_INDENT_COLUMN)
            column = MAX_INDENT_COLUMN;
        line[1] = pl_head_word(pl_length(line), column);
    }
    // DEF_FN_TOKEN opens a block only as the first line of a non-root segment; elsewhere it leaves
    // the depth alone.
    if (IsBlockOpen(flags) && (token != DEF_FN_TOKEN || segment_header))
        ++m_depth;
}

std::string KsProgram::ListLine(const ProgIter &iter, int flags)
{
    assert(iter.seg && iter.lp && "iter.seg && iter.lp");
    MakeCurrent();
    return ListAt(iter.seg, iter.lp, flags);
}

// ---- Information block -------------------------------------------------------------------

ProgInfo &KsProgram::EnsureInfo()
{
    // Created on first need by a setter. The getters don't create it, so their 0 can also mean
    // that there is no block yet.
    if (!m_info) {
        m_info = std::make_unique<ProgInfo>();
        ks__prog_init_info(m_info.get());
    }
    return *m_info;
}

int KsProgram::GetFormat() const
{
    return m_info ? m_info->format : 0;
}

void KsProgram::SetFormat(int format)
{
    EnsureInfo().format = format;
}

int KsProgram::GetCharset() const
{
    return m_info ? m_info->charset : 0;
}

void KsProgram::SetCharset(int charset)
{
    EnsureInfo().charset = charset;
}

void KsProgram::SetPassword(const char *digest_text)
{
    ks__prog_set_pswd(&EnsureInfo(), digest_text);
}

bool KsProgram::IsSecured() const
{
    // A block must exist already, from Load or from one of the setters.
    assert(m_info && "info");
    return m_info->secured != 0;
}

// ---- Positions ---------------------------------------------------------------------------

unsigned KsProgram::LineNumber(const ProgIter &iter) const
{
    assert(iter.seg && "iter.seg");
    if (iter.lp != nullptr)
        return unsigned(pl_number(iter.lp));
    // Without a line the position stands for the segment, which is numbered by its first line; an
    // empty segment gives 0.
    if (iter.seg->codesz == 0)
        return 0;
    const word_t *tmp_lp = iter.seg->code;
    assert(tmp_lp && "tmp_lp");
    return unsigned(pl_number(tmp_lp));
}

std::uint32_t KsProgram::StatementFlags(const ProgIter &iter) const
{
    assert(iter.seg && "iter.seg");
    assert(iter.lp && "iter.lp");
    const t_PKEYWORD *keyword = pkeywd_find(StatementToken(iter.lp));
    return keyword != nullptr ? keyword->flags : 0;
}

std::string KsProgram::SegmentName(const ProgIter &iter)
{
    assert(iter.seg && "iter.seg");
    MakeCurrent();
    return segname(iter.seg);
}

// ---- Program images ----------------------------------------------------------------------

// Shows the context's failure or warning with the program file's name (where in our own
// code the reader noticed it means nothing to the user); a failure drops the context.
int KsProgram::Report(int result)
{
    if (result == 0)
        return 0;
    const ProgError *error = ks__prog_get_error(m_hdr.get());
    // The message is copied before m_hdr is released below, because the error is obtained from
    // that context. A positive result is a warning: it is shown, but the caller gets 0 and carries
    // on.
    std::string text = error->message ? error->message : "";
    if (!m_fileName.empty())
        text += "\nFile " + m_fileName;
    m_reporter.ShowBox(text, result < 0 ? KsReporter::Icon::Stop : KsReporter::Icon::Warning);
    if (result < 0) {
        m_hdr.reset();
        m_image.clear();
        return -1;
    }
    return 0;
}

int KsProgram::Load(const void *image, std::size_t size)
{
    assert(image && "ptr");
    // The old context goes before m_image is replaced, so it never outlives the bytes it was
    // opened on.
    m_hdr.reset();
    m_info.reset();
    FreeChain();
    const auto *bytes = static_cast<const std::uint8_t *>(image);
    m_image.assign(bytes, bytes + size);
    m_hdr = std::make_unique<ProgHdr>();
    if (Report(ks__prog_open_image(m_image.data(), m_image.size(), m_hdr.get())) < 0)
        return -1;
    // A copy, so the information block survives when the context is dropped. The segments stay
    // unread until ReadSegments, which leaves room for the password check.
    m_info = std::make_unique<ProgInfo>(*ks__prog_get_info(m_hdr.get()));
    return 0;
}

bool KsProgram::CheckPassword(const char *digest_text)
{
    assert(digest_text && "pswd_str");
    assert(m_hdr && "curr_prog_hdr");
    return ks__prog_check_pswd(m_hdr.get(), digest_text) == 1;
}

int KsProgram::ReadSegments()
{
    assert(m_hdr && "curr_prog_hdr");
    MakeCurrent();
    const int result = ks__prog_read_segments(m_hdr.get());
    // Taken over even after a failure, so that segments already linked in still belong to this
    // program and FreeChain can release them.
    m_root = seg_chain;
    return Report(result);
}

int KsProgram::PrepareImage(std::size_t *size)
{
    assert(size && "szp");
    MakeCurrent();
    // Replaces a context left by Load, so segments must have been read by now. The caller
    // allocates *size bytes for WriteImage, which asks this same context for the size again.
    m_hdr = std::make_unique<ProgHdr>();
    if (Report(ks__prog_init_store(m_hdr.get(), m_info.get())) < 0)
        return -1;
    *size = ks__prog_image_size(m_hdr.get());
    return 0;
}

int KsProgram::WriteImage(void *buffer)
{
    assert(m_hdr && "curr_prog_hdr");
    MakeCurrent();
    const int result = ks__prog_store_image(m_hdr.get(), buffer, ks__prog_image_size(m_hdr.get()));
    if (result < 0)
        return Report(result);
    m_hdr.reset();
    return 0;
}

std::string KsProgram::GetError() const
{
    // Exhausted numbering takes precedence over any earlier message, and shows as soon as the last
    // number has been used.
    return m_nextLine > MAX_NEXT_LINE ? NUMBERS_USED_UP : m_error;
}
