/*
 * Tests the program-file reader with the golden images, with images from the writer, and with
 * files put together or damaged here byte by byte. read_image and read_stream run the same
 * sequence, open and then read the segments, on memory and on a temporary file, and return a
 * ReadResult; many tests loop over both. A read leaves its segments in the library's global chain,
 * which the tests compare by way of chain_copy. Crafted files are built from the inside out,
 * because the size fields in front depend on what follows them.
 */
#include "progfile_test_util.h"

#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace progtest;

namespace {

// ---- Reading images and streams ----------------------------------------------------------

struct ReadResult {
    // 0 for success, 1 for success with a warning, negative for failure.
    int open;
    int read;  // not tried (0) when opening failed
    // After a warning this holds the warning's code and message even though the segments were
    // read.
    ProgError error;
    ProgInfo info;
};

ReadResult read_image(const Bytes &image)
{
    ProgHdr hdr;
    // The result starts with read at 0, and a warning from opening, 1, still goes on to the
    // segments.
    ReadResult r{ks__prog_open_image(image.data(), image.size(), &hdr), 0, {}, {}};
    if (r.open >= 0)
        r.read = ks__prog_read_segments(&hdr);
    // Copied only now, since either of the two steps may have set the error.
    r.error = hdr.error;
    r.info = hdr.info;
    return r;
}

// The caller closes the stream; the temporary file goes away with it.
std::FILE *stream_of(const Bytes &bytes)
{
    std::FILE *stream = std::tmpfile();
    // An empty vector may have a null data pointer, which is not passed to fwrite.
    if (!bytes.empty()) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
    }
    // Brings the position back to the first byte; C also requires a repositioning between writing
    // to a stream and reading from it.
    std::rewind(stream);
    return stream;
}

ReadResult read_stream(const Bytes &image)
{
    std::FILE *stream = stream_of(image);
    ProgHdr hdr;
    ReadResult r{ks__prog_open_file(stream, &hdr), 0, {}, {}};
    if (r.open >= 0)
        r.read = ks__prog_read_segments(&hdr);
    // The segments come from the stream as well, so it is closed only after the read.
    std::fclose(stream);
    r.error = hdr.error;
    r.info = hdr.info;
    return r;
}

bool failed(const ReadResult &r)
{
    return r.open < 0 || r.read < 0;
}

// Never a silent success: a count of no words in a classic header reads as an empty
// program, but only with a warning (the size differs from the image's, or an old binary
// program is announced).
bool failed_or_warned(const ReadResult &r)
{
    return failed(r) || r.open == 1;
}

// Constants keep the digit-count and exponent-form bits of their file form after reading.
std::vector<SegmentCopy> without_file_bits(std::vector<SegmentCopy> chain)
{
    // Steps from entry to entry by the word count in the low four bits. The mask clears bits 4 to
    // 8, so 0x00A6 becomes 0x0006. A count of 0 would never advance, so this is meant for chains
    // whose symbol tables are sound.
    for (SegmentCopy &seg : chain)
        for (std::size_t pos = 0; pos + 1 < seg.symtab.size(); pos += seg.symtab[pos + 1] & 0xF)
            if (seg.symtab[pos + 1] >> 12 == SYM_CONST)
                seg.symtab[pos + 1] &= ~0x01F0;
    return chain;
}

// ---- Crafted tagged files ---------------------------------------------------------------
//
// Built by hand, apart from the writer, so that damaged files can be made record by record.

struct Rec {
    std::uint8_t tag;
    Bytes data;
    // Left at 0, a record with an unknown tag makes the reader give up; only TAG_FLAG_SKIPPABLE
    // lets it pass over one.
    std::uint8_t flags = 0;
};

// High byte first. Tags, lengths and sizes are stored this way in little-endian files too, where
// only the code and symbol words are swapped.
Bytes be16(unsigned v)
{
    return {std::uint8_t(v >> 8), std::uint8_t(v)};
}
Bytes be32(std::uint32_t v)
{
    return concat_bytes({be16(v >> 16), be16(v & 0xFFFF)});
}

// A record is a tag byte, a flag byte, a four-byte data length and the data, so its head takes six
// bytes. The length leaves out the head: 13 code words give 08 00 0000001a and 26 bytes.
Bytes record(const Rec &r)
{
    return concat_bytes({{r.tag, r.flags}, be32(std::uint32_t(r.data.size())), r.data});
}

// Big-endian words, which fits the default byte order of tagged_file.
Bytes words_be(const Words &words)
{
    Bytes out;
    for (word_t w : words)
        out.insert(out.end(), {std::uint8_t(w >> 8), std::uint8_t(w)});
    return out;
}

Bytes segment(const std::vector<Rec> &records)
{
    Bytes body;
    for (const Rec &r : records)
        body = concat_bytes({body, record(r)});
    body = concat_bytes({body, record({TAG_SEG_END, {}})});
    return concat_bytes({record({TAG_SEGMENT, be32(std::uint32_t(body.size() + 10))}), body});
}

Bytes code_and_symbols(const Words &code = assign_code, const Words &symtab = assign_symtab)
{
    return segment({{TAG_CODE, words_be(code)}, {TAG_SYMTAB, words_be(symtab)}});
}

// Builds the records behind the file record first, since that record states the size of the whole
// file.
Bytes tagged_file(const std::vector<Rec> &header, const Bytes &segments,
                  unsigned order = PROG_BIG_ENDIAN, unsigned charset = 0)
{
    Bytes rest;
    for (const Rec &r : header)
        rest = concat_bytes({rest, record(r)});
    rest = concat_bytes({rest, record({TAG_HDR_END, {}}), segments});
    // The 14 bytes are the file record: a head of 6 and 8 bytes of data. With no header records
    // and the 78-byte sample segment this is 10 + 14 + 6 + 78 = 108.
    const std::uint32_t size = std::uint32_t(PROG_MAGIC_SIZE + 14 + rest.size());
    const Bytes file_record =
        record({TAG_FILE, concat_bytes({be16(order), be16(charset), be32(size)})});
    return concat_bytes({Bytes(PROG_MAGIC, PROG_MAGIC + PROG_MAGIC_SIZE), file_record, rest});
}

// Revision 1, so that any segment size fits the count.
Bytes classic_file(const Words &code = assign_code, const Words &symtab = assign_symtab)
{
    // Counts the three size words along with the contents: 13 + 12 + 3 = 28. The same number is
    // written twice, as the 32-bit program count and as the segment's 16-bit total, so it has to
    // stay below 65536.
    const unsigned total = unsigned(code.size() + symtab.size() + 3);
    return concat_bytes({be16(0), be32(total),
                         words_be({word_t(total), word_t(code.size()), word_t(symtab.size())}),
                         words_be(code), words_be(symtab)});
}

// Overwrites bytes in a copy without changing its size, so offset and replacement must lie within
// the image.
Bytes patched(Bytes bytes, std::size_t at, const Bytes &with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

class ProgRead : public ChainTest {};

// ---- The golden images ----------------------------------------------------------------------

TEST_F(ProgRead, GoldenImagesReadBackFromMemoryAndStreams)
{
    for (const Golden &golden : goldens) {
        for (const auto &reader : {read_image, read_stream}) {
            SCOPED_TRACE(golden.name);
            add_segment({0x0001, 0x0002}, {});  // replaced by reading
            const ReadResult r = reader(from_hex(golden.hex));
            ASSERT_EQ(r.open, 0) << r.error.message;
            ASSERT_EQ(r.read, 0) << r.error.message;
            const ProgInfo &want = golden.info;
            EXPECT_EQ(r.info.format, want.format);
            EXPECT_EQ(r.info.byte_order, want.byte_order);
            EXPECT_EQ(r.info.charset, want.charset);
            EXPECT_EQ(r.info.secured, want.secured);
            EXPECT_EQ(std::memcmp(r.info.digest, want.digest, PROG_DIGEST_SIZE), 0);
            EXPECT_STREQ(r.info.revision, want.revision);
            // Without a password check the words still come back unmasked; the flag only records
            // that the segment was secured.
            const std::uint32_t flags = want.secured ? SEG_SECURED : 0;
            EXPECT_EQ(chain_copy(),
                      (std::vector<SegmentCopy>{{assign_code, assign_symtab, 0, flags}}));
        }
    }
}

TEST_F(ProgRead, HeaderSizes)
{
    ProgHdr hdr;
    for (const Golden &golden : goldens) {
        SCOPED_TRACE(golden.name);
        const Bytes image = from_hex(golden.hex);
        ASSERT_EQ(ks__prog_open_image(image.data(), image.size(), &hdr), 0);
        // Both sizes are in 16-bit words: the plain tagged image has 15 before the segments and 39
        // in them, 54 words or its 108 bytes.
        EXPECT_EQ(hdr.hdr_words, golden.hdr_words);
        EXPECT_EQ(hdr.total_words, golden.total_words);
    }
}

// ---- Round trips ---------------------------------------------------------------------------

// A main program with constants, a SUB segment, and (tagged only) one in ISO 8859-1.
void sample_program(bool with_iso_segment)
{
    // The constants cover a negative value, zero, exponent form, twelve digits and an exponent of
    // 125.
    add_segment(
        assign_code,
        concat({assign_symtab, const_entry("1234.5"), const_entry("-0.000125"), const_entry("1E15"),
                const_entry("0"), const_entry("123456789012"), const_entry("-9.99999999999E125")}));
    // Two lines, of five and six words, so the reader's line check has to step past the first one.
    add_segment(
        {0x0014, 0x0405, 0x0674, 0x8000, 0x08C0, 0x001E, 0x0406, 0x051D, 0x08E9, 0x8006, 0x08C0},
        concat({{0xFFFF, 0x1E04, 0x4361, 0x6C63}, const_entry("7")}));
    // A classic segment header has just three size words and no place for a character set, so this
    // segment would not survive a classic round trip.
    if (with_iso_segment)
        add_segment({0x0028, 0x0403, 0x0680}, {0xFFFF, 0x1E03, 0x5800}, CHARSET_ISO8859_1);
}

TEST_F(ProgRead, WriterAndReaderRoundTrip)
{
    const struct {
        int format;
        int byte_order;
        const char *password;
    } cases[] = {
        {0, PROG_BIG_ENDIAN, nullptr},  {1, PROG_BIG_ENDIAN, nullptr},
        {2, PROG_BIG_ENDIAN, nullptr},  {2, PROG_LITTLE_ENDIAN, nullptr},
        {2, PROG_BIG_ENDIAN, "secret"}, {2, PROG_LITTLE_ENDIAN, "pass word"},
    };
    for (const auto &c : cases) {
        for (const auto &reader : {read_image, read_stream}) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << ", byte order "
                                            << c.byte_order << (c.password ? ", secured" : ""));
            // sample_program appends, and the chain still holds what the previous pass read.
            seg_free_all();
            sample_program(c.format == 2);
            // Taken before the read replaces the chain.
            const std::vector<SegmentCopy> written = chain_copy();
            const ProgInfo info = make_info(c.format, c.byte_order, "A.06.00", c.password);
            const Bytes image = build_image(info);
            // An empty image means the writer refused the program.
            ASSERT_FALSE(image.empty());

            const ReadResult r = reader(image);
            ASSERT_EQ(r.open, 0) << r.error.message;
            ASSERT_EQ(r.read, 0) << r.error.message;
            EXPECT_EQ(r.info.format, c.format);
            EXPECT_EQ(r.info.byte_order, c.byte_order);
            std::vector<SegmentCopy> read = chain_copy();
            for (SegmentCopy &seg : read) {
                EXPECT_EQ(seg.flags, c.password ? SEG_SECURED : 0u);
                // The reader adds SEG_SECURED to segments that were written with no flags, so it
                // is checked and then cleared before the comparison.
                seg.flags = 0;
            }
            EXPECT_EQ(without_file_bits(read), without_file_bits(written));

            // Written again (authorised as it was written), the image is the same.
            for (Segment *seg = seg_chain; seg != nullptr; seg = seg->next)
                seg->flags = 0;
            // The constants in the chain now carry their file bits, unlike those of the first
            // writing, and that must not change the output.
            EXPECT_EQ(build_image(info), image);
        }
    }
}

TEST_F(ProgRead, ConstantsKeepTheirFileBitsAndValues)
{
    // Two entries of six words each, so the kind words are words 1 and 7 and the packed numbers
    // follow in four words.
    add_segment(assign_code, concat({const_entry("1234.5"), const_entry("1E15")}));
    ASSERT_EQ(read_image(build_image(make_info(2))).read, 0);
    const Words expected = concat({const_entry("1234.5"), const_entry("1E15")});
    ASSERT_EQ(seg_chain->symsz, 12);
    // Six words in the low bits plus a digit count of 5 from bit 5 up: 5 * 32 + 6 = 0xA6.
    EXPECT_EQ(seg_chain->symtab[1], 0x00A6);
    // One digit and the exponent-form bit: 32 + 16 + 6 = 0x36.
    EXPECT_EQ(seg_chain->symtab[7], 0x0036);
    for (int w : {2, 3, 4, 5, 8, 9, 10, 11})
        EXPECT_EQ(seg_chain->symtab[w], expected[std::size_t(w)]) << "word " << w;
}

// ---- Passwords -------------------------------------------------------------------------------

TEST_F(ProgRead, PasswordCheckAuthorisesTheSegmentsReadAfterIt)
{
    const Bytes image = from_hex(goldens[5].hex);
    // The check takes the digest as 32 lower-case hexadecimal digits, not the password.
    const char *digest = "5ebe2294ecd0e0f08eab7690d2a6ee69";
    ProgHdr hdr;
    ASSERT_EQ(ks__prog_open_image(image.data(), image.size(), &hdr), 0);
    // None at all, empty, the right digest in upper case, one digit short, one digit too long, and
    // one of zeros: the comparison has to be exact in case and length.
    for (const char *wrong :
         {(const char *)nullptr, "", "5EBE2294ECD0E0F08EAB7690D2A6EE69",
          "5ebe2294ecd0e0f08eab7690d2a6ee6", "5ebe2294ecd0e0f08eab7690d2a6ee690",
          "00000000000000000000000000000000"}) {
        EXPECT_EQ(ks__prog_check_pswd(&hdr, wrong), 0) << (wrong ? wrong : "none");
        EXPECT_EQ(hdr.authorised, 0);
    }
    // The refusals before this do not count against it. The check must come before the read,
    // because the segments get SEG_AUTHORISED while they are read.
    EXPECT_EQ(ks__prog_check_pswd(&hdr, digest), 1);
    ASSERT_EQ(ks__prog_read_segments(&hdr), 0);
    EXPECT_EQ(seg_chain->flags, SEG_SECURED | SEG_AUTHORISED);
    EXPECT_EQ(chain_copy()[0].code, assign_code);

    const Bytes plain = from_hex(goldens[2].hex);
    // The same header is used again; opening must drop the authorisation left from the secured
    // file.
    ASSERT_EQ(ks__prog_open_image(plain.data(), plain.size(), &hdr), 0);
    // A program that is not secured accepts whatever is passed, but that does not count as
    // authorised.
    EXPECT_EQ(ks__prog_check_pswd(&hdr, nullptr), 1);
    EXPECT_EQ(ks__prog_check_pswd(&hdr, "whatever"), 1);
    EXPECT_EQ(hdr.authorised, 0);
}

TEST_F(ProgRead, ProgramReadWithoutItsPasswordCannotBeStored)
{
    const ReadResult r = read_image(from_hex(goldens[5].hex));
    ASSERT_EQ(r.read, 0);
    // It is the chain that blocks storing: its segments carry SEG_SECURED without SEG_AUTHORISED.
    // Choosing the classic format, which has no password record, must not get round that.
    for (int format : {0, 2}) {
        ProgInfo info = r.info;
        info.format = format;
        ProgHdr hdr;
        EXPECT_EQ(ks__prog_init_store(&hdr, &info), -1);
        EXPECT_EQ(hdr.error.code, 66) << "format " << format;
    }
}

// ---- Warnings ------------------------------------------------------------------------------

TEST_F(ProgRead, ExtraBytesAreAWarningAndIgnored)
{
    // One classic and one tagged image, since each format states its size in its own way.
    for (const Golden &golden : {goldens[0], goldens[3]}) {
        Bytes image = from_hex(golden.hex);
        image.insert(image.end(), {0xDE, 0xAD, 0xBE, 0xEF});
        // Tried from memory only, because a stream's size is not known when it is opened.
        const ReadResult r = read_image(image);
        EXPECT_EQ(r.open, 1) << golden.name;
        EXPECT_EQ(r.read, 0) << r.error.message;
        EXPECT_STREQ(r.error.message, "Program filesize exceeds logical size");
        EXPECT_EQ(chain_copy().size(), 1u);
    }
}

TEST_F(ProgRead, OldBinaryProgramsStartAfterTheirHeaderBlocks)
{
    const Bytes image = from_hex(goldens[0].hex);
    // Replaces the word count of a classic image with -1; this part checks only the opening and
    // its announcement.
    const Bytes minus_one = patched(image, 0, be16(0xFFFF));
    ProgHdr hdr;
    EXPECT_EQ(ks__prog_open_image(minus_one.data(), minus_one.size(), &hdr), 1);
    // Warnings use the same code 999 as the reader's failures, so a caller has to tell them apart
    // by the return value.
    EXPECT_EQ(ks__prog_get_error(&hdr)->code, 999);
    EXPECT_STREQ(ks__prog_get_error(&hdr)->message, "Program contains QX90 binary");
    EXPECT_EQ(ks__prog_get_info(&hdr)->byte_order, PROG_BIG_ENDIAN);

    // Word 0 of -3 puts the program at word 128; word 1 counts its words.
    Bytes old = concat_bytes(
        {be16(0xFFFD), be16(28), Bytes(252, 0), Bytes(image.begin() + 2, image.end())});
    // The two header words and 252 filler bytes make 256 bytes, which is word 128. The image's own
    // first word is left out there, as the count of 28 now stands in word 1.
    const ReadResult r = read_image(old);
    EXPECT_EQ(r.open, 1);
    EXPECT_EQ(r.read, 0) << r.error.message;
    EXPECT_EQ(r.error.code, 999);
    EXPECT_STREQ(r.error.message, "Program contains QX90 binary");
    EXPECT_EQ(chain_copy(), (std::vector<SegmentCopy>{{assign_code, assign_symtab, 0, 0}}));
}

TEST_F(ProgRead, SkippableRecordsAreSkipped)
{
    // Tried in the header, before the code and between code and symbols, since the header and the
    // segments are read as separate runs of records.
    const Rec unknown{12, {1, 2, 3, 4}, TAG_FLAG_SKIPPABLE};
    const Bytes image = tagged_file({unknown}, segment({unknown,
                                                        {TAG_CODE, words_be(assign_code)},
                                                        unknown,
                                                        {TAG_SYMTAB, words_be(assign_symtab)}}));
    for (const auto &reader : {read_image, read_stream}) {
        const ReadResult r = reader(image);
        EXPECT_EQ(r.open, 0) << r.error.message;
        EXPECT_EQ(r.read, 0) << r.error.message;
        EXPECT_EQ(chain_copy(), (std::vector<SegmentCopy>{{assign_code, assign_symtab, 0, 0}}));
    }
}

// ---- Damaged files ---------------------------------------------------------------------------

struct DamageCase {
    const char *name;
    Bytes image;
    // The error text, which is also what a stream gives unless stream_message is set.
    const char *message;
    const char *stream_message = nullptr;  // where a stream, whose size is unknown, fails otherwise
};

std::vector<DamageCase> damage_cases()
{
    // Offsets used by the patches below: file record at 10, its length at 12, byte order at 16,
    // character set at 18, file size at 20; header end at 24; segment record at 30, its length at
    // 32 and the segment size at 36.
    const Bytes good = from_hex(goldens[2].hex);  // tagged, no revision, 108 bytes
    // Words at byte 0, 2, 4 and 6: program count, segment total, code words and symbol words.
    const Bytes classic = from_hex(goldens[0].hex);
    // Has no skippable flag, so the reader may not pass over it.
    const Rec unknown{12, {1, 2, 3, 4}};
    const Rec code{TAG_CODE, words_be(assign_code)};
    const Rec symtab{TAG_SYMTAB, words_be(assign_symtab)};
    Bytes constant = words_be(const_entry("7"));
    // Several cases keep their other numbers consistent so that just one check can fail. The odd
    // tag 8 has 3 bytes and is followed by a record with 1, which leaves the segment size even. A
    // classic segment of 14 code words states a total of 14 + 12 + 3 = 29, correct in itself but
    // one more than the 28 words there are. The program count of 30 leaves two words after the
    // segment, too few for another three-word header. In "tag 5 beyond tag 6" the size also takes
    // in a skippable record behind the segment's end.
    return {
        {"nine bytes", Bytes(good.begin(), good.begin() + 9), "Inconsistent file format"},
        {"no bytes", {}, "Inconsistent file format"},
        {"odd file size", patched(good, 20, be32(107)), "Inconsistent file format"},
        {"file size inside the header", patched(good, 20, be32(20)), "Inconsistent file format"},
        {"first record not tag 1", patched(good, 10, {4}), "Inconsistent file format"},
        {"tag 1 of 7 bytes", patched(good, 12, be32(7)), "Inconsistent file format"},
        {"byte order 1111", patched(good, 16, be16(1111)), "Inconsistent file format"},
        {"file charset 2", patched(good, 18, be16(2)), "Inconsistent file format"},
        {"tag 3 of 17 bytes", tagged_file({{TAG_SECURED, Bytes(17)}}, code_and_symbols()),
         "Inconsistent file format"},
        {"tag 4 of 9 bytes", tagged_file({{TAG_REVISION, Bytes(9, 'A')}}, code_and_symbols()),
         "Inconsistent file format"},
        {"unknown header tag", tagged_file({unknown}, code_and_symbols()),
         "Incompatible file revision"},
        {"second tag 1", tagged_file({{TAG_FILE, Bytes(8)}}, code_and_symbols()),
         "Incompatible file revision"},
        {"image shorter than stated", Bytes(good.begin(), good.end() - 2),
         "Inconsistent program size", "Inconsistent file format"},
        {"no words after a classic header", concat_bytes({be16(0), be32(0), Bytes(4)}),
         "Inconsistent program size"},
        {"no segment after the tagged header", tagged_file({}, {}), "Inconsistent program size"},
        {"classic image shorter than stated", Bytes(classic.begin(), classic.end() - 2),
         "Inconsistent program size", "Inconsistent file format"},
        {"segment without tag 5", tagged_file({}, record(code)), "Inconsistent program file"},
        {"tag 5 of 3 bytes", patched(good, 32, be32(3)), "Inconsistent program file"},
        {"odd tag 5", patched(good, 36, be32(77)), "Invalid segment size"},
        {"tag 5 past the end", patched(good, 36, be32(80)), "Invalid segment size"},
        {"tag 5 below its own records", patched(good, 36, be32(14)), "Invalid segment size"},
        {"tag 5 short of its records", patched(good, 36, be32(76)), "Inconsistent program file"},
        {"tag 5 beyond tag 6",
         tagged_file(
             {}, concat_bytes({record({TAG_SEGMENT, be32(78 + 6)}), record(code), record(symtab),
                               record({TAG_SEG_END, {}}), record({unknown.tag, {}, 1})})),
         "Invalid segment size"},
        {"tag 7 of 3 bytes", tagged_file({}, segment({{TAG_CHARSET, Bytes(3)}, code})),
         "Inconsistent file format"},
        {"tag 7 charset 2", tagged_file({}, segment({{TAG_CHARSET, be16(2)}, code})),
         "Inconsistent file format"},
        {"second tag 8", tagged_file({}, segment({code, symtab, code})),
         "Incompatible program file"},
        {"second tag 9", tagged_file({}, segment({symtab, code, symtab})),
         "Incompatible program file"},
        {"empty tag 8 twice", tagged_file({}, segment({{TAG_CODE, {}}, {TAG_CODE, {}}})),
         "Incompatible program file"},
        {"odd tag 8",
         tagged_file({}, segment({{TAG_CODE, Bytes(3)}, {unknown.tag, {0}, TAG_FLAG_SKIPPABLE}})),
         "Inconsistent program file"},
        {"tag 9 over the symbol-table limit",
         tagged_file({}, segment({{TAG_SYMTAB, Bytes(65536)}})), "Inconsistent program file"},
        {"unknown segment tag", tagged_file({}, segment({code, unknown})),
         "Incompatible file revision"},
        {"line length 0", tagged_file({}, code_and_symbols({0x000A, 0x0400})),
         "Inconsistent segment code"},
        {"line length 1", tagged_file({}, code_and_symbols({0x000A, 0x0401})),
         "Inconsistent segment code"},
        {"line past the code", tagged_file({}, code_and_symbols({0x000A, 0x0403, 0x08C0, 0x000B})),
         "Inconsistent segment code"},
        {"symbol entry length 0",
         tagged_file({}, code_and_symbols(assign_code, {0, 0x5000, 0x4100})),
         "Inconsistent symbol table"},
        {"symbol entry past the table",
         tagged_file({}, code_and_symbols(assign_code, {0, 0x5004, 0x4100})),
         "Inconsistent symbol table"},
        {"constant of 5 words",
         tagged_file({}, code_and_symbols(assign_code, {0, 0x0025, 0x0040, 0x7000, 0})),
         "Inconsistent symbol table"},
        {"constant digit A",
         tagged_file({}, code_and_symbols(assign_code, Words{0, 0x0026, 0x0040, 0x7A00, 0, 0})),
         "Inconsistent symbol table"},
        {"constant out of range",
         tagged_file({}, code_and_symbols(assign_code, Words{0, 0x0026, 0x7FC0, 0x1000, 0, 0})),
         "Inconsistent symbol table"},
        {"classic segment total", patched(classic, 2, be16(27)), "Inconsistent segment header"},
        {"classic code over the limit", classic_file(Words(65280, 0x0000), {}),
         "Inconsistent segment header"},
        {"classic segment past the end", patched(patched(classic, 4, be16(14)), 2, be16(29)),
         "Inconsistent segment header"},
        {"classic short of a segment header",
         concat_bytes({be16(30), Bytes(classic.begin() + 2, classic.end()), be16(0), be16(0)}),
         "Inconsistent file format"},
        {"classic line past the code", classic_file({0x000A, 0x0404, 0x08C0}, {}),
         "Inconsistent segment code"},
        {"classic constant digit F",
         classic_file(assign_code, Words{0, 0x0026, 0x0040, 0x7000, 0xF000, 0}),
         "Inconsistent symbol table"},
        {"legacy header past the image", patched(classic, 0, be16(0x8000)),
         "Unexpected seek failure"},
    };
}

TEST_F(ProgRead, DamagedFilesGiveTheReadersErrors)
{
    for (const DamageCase &c : damage_cases()) {
        for (const auto &reader : {read_image, read_stream}) {
            SCOPED_TRACE(testing::Message() << c.name << (reader == read_stream ? ", stream" : ""));
            seg_free_all();
            // A marker that shows afterwards whether the chain was left alone or cleared.
            add_segment({0x0001, 0x0002}, {});
            const ReadResult r = reader(c.image);
            EXPECT_TRUE(failed(r));
            // The code is the same for each of these failures, so the message is what shows that
            // the intended check caught the damage.
            EXPECT_EQ(r.error.code, 999);
            EXPECT_STREQ(r.error.message,
                         reader == read_stream && c.stream_message ? c.stream_message : c.message);
            // The error names the source file that raised it, so moving the reader's checks to
            // another file breaks this line.
            EXPECT_STREQ(r.error.source, "progread.cpp");
            // Opening leaves the chain alone; a failed read leaves none.
            EXPECT_EQ(seg_chain == nullptr, r.open >= 0);
        }
    }
}

TEST_F(ProgRead, EveryTruncationFails)
{
    for (const Golden &golden : goldens) {
        const Bytes image = from_hex(golden.hex);
        // Starts at 0 bytes and stops one short of the full image.
        for (std::size_t len = 0; len < image.size(); ++len) {
            const Bytes cut(image.begin(), image.begin() + std::ptrdiff_t(len));
            SCOPED_TRACE(testing::Message() << golden.name << ", " << len << " bytes");
            const ReadResult from_image = read_image(cut), from_stream = read_stream(cut);
            // A warning is not enough here: an image shorter than it states has to fail, whether
            // at opening or at reading.
            EXPECT_TRUE(failed(from_image));
            EXPECT_EQ(from_image.error.code, 999);
            EXPECT_TRUE(failed(from_stream));
            EXPECT_EQ(from_stream.error.code, 999);
        }
    }
}

// Offsets and widths of the length fields of a golden image.
std::vector<std::pair<std::size_t, int>> length_fields(const Bytes &image, int format)
{
    // The program count, the segment total, the code words and the symbol words, 16 bits each.
    if (format == 0)
        return {{0, 2}, {2, 2}, {4, 2}, {6, 2}};
    // The zero word in front, then the 32-bit count and the three segment sizes. The zero word is
    // included because the reader tells this header from the older one by it.
    if (format == 1)
        return {{0, 2}, {2, 4}, {6, 2}, {8, 2}, {10, 2}};
    std::vector<std::pair<std::size_t, int>> fields;
    // One loop reaches the records inside the segment too, as the segment record's own data is
    // just the 4-byte size and the next record follows right behind it.
    for (std::size_t at = PROG_MAGIC_SIZE; at + TAG_HEAD_SIZE <= image.size();) {
        fields.push_back({at + 2, 4});
        // Six bytes of head, two of byte order and two of character set come before the file size.
        if (image[at] == TAG_FILE)
            fields.push_back({at + 10, 4});
        if (image[at] == TAG_SEGMENT)
            fields.push_back({at + 6, 4});
        // Only the low two bytes of the four-byte length are used, which is enough for golden
        // images, whose records are all far below 64 KB.
        at += TAG_HEAD_SIZE + (std::size_t(image[at + 4]) << 8 | image[at + 5]);
    }
    return fields;
}

TEST_F(ProgRead, ExtremeLengthsFail)
{
    for (const Golden &golden : goldens) {
        const Bytes image = from_hex(golden.hex);
        for (const auto &[at, width] : length_fields(image, golden.info.format)) {
            // The present value, read high byte first, is the centre for the near misses below.
            std::uint32_t old = 0;
            for (int i = 0; i < width; ++i)
                old = old << 8 | image[at + std::size_t(i)];
            const std::uint32_t top = width == 2 ? 0xFFFF : 0xFFFFFFFF;
            // Covers zero and tiny values, the step where a signed number of that width turns
            // negative, the largest values, and the neighbours and the double of the right one.
            for (std::uint32_t value : {0u, 1u, 2u, top / 2 - 1, top / 2, top / 2 + 1, top - 1, top,
                                        old - 2, old - 1, old + 1, old + 2, 2 * old}) {
                // Wraps the differences to the field's width: for a 16-bit field holding 0, old -
                // 1 becomes 0xFFFF.
                value &= top;
                // With the right value in place the image would be sound and would read without
                // failure.
                if (value == old)
                    continue;
                const Bytes damaged = patched(image, at, width == 2 ? be16(value) : be32(value));
                SCOPED_TRACE(testing::Message()
                             << golden.name << ": offset " << at << " = " << value);
                EXPECT_TRUE(failed_or_warned(read_image(damaged)));
                EXPECT_TRUE(failed_or_warned(read_stream(damaged)));
            }
        }
    }
}

// ---- Single segments ----------------------------------------------------------------------

TEST_F(ProgRead, SkippingPassesOverASegment)
{
    for (int format : {0, 2}) {
        seg_free_all();
        add_segment(assign_code, assign_symtab);
        add_segment({0x0014, 0x0403, 0x0680}, {0xFFFF, 0x1E03, 0x5800});
        const Bytes image = build_image(make_info(format));
        // Empties the chain after writing, so that it ends up with only what the reads below add.
        seg_free_all();

        int fds[2];
        // A pipe cannot seek, so skipping has to work by reading the segment's bytes and dropping
        // them.
        ASSERT_EQ(::pipe(fds), 0);
        // Nothing reads yet, so the whole image must fit into the pipe's buffer or the write would
        // block; these images are well under 1 KB.
        ASSERT_EQ(::write(fds[1], image.data(), image.size()), ssize_t(image.size()));
        ::close(fds[1]);
        // The stream takes over the read end, and fclose closes it. The write end is already
        // closed, so the reader would meet an end of file instead of waiting for more.
        std::FILE *pipe_stream = ::fdopen(fds[0], "rb");
        ProgHdr hdr;
        ASSERT_EQ(ks__prog_open_file(pipe_stream, &hdr), 0);
        // The first segment is passed over and must not show up in the chain.
        EXPECT_EQ(ks__prog_read_segment(&hdr, true), 0) << hdr.error.message;
        EXPECT_EQ(ks__prog_read_segment(&hdr, false), 0) << hdr.error.message;
        // Nothing may remain after one skip and one read; a skip that counted its bytes wrongly
        // would show here or in the segment after it.
        EXPECT_EQ(hdr.left, 0u);
        std::fclose(pipe_stream);
        EXPECT_EQ(chain_copy(), (std::vector<SegmentCopy>{
                                    {{0x0014, 0x0403, 0x0680}, {0xFFFF, 0x1E03, 0x5800}, 0, 0}}));
    }
}

}  // namespace
