// Any bytes as a program file for list -n and list -x: whatever the reader accepts lists line
// by line (only referenced line numbers shown) and gives a cross-reference of every class,
// without a crash or a read outside the segments. Seeded with the program files that store
// makes of the test data.
#include "keywords.h"
#include "list_xref.h"
#include "lister.h"
#include "progfile.h"
#include "progseg.h"
#include "seed_corpus.h"
#include "seg_chain.h"
#include "store_driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The program file that store makes of a source text, or nothing when a line fails.
std::string stored_image(const char *source)
{
    std::FILE *in = std::fopen(source, "rb");
    if (in == nullptr || !store_begin())
        return {};
    StoreSettings settings;
    const bool clean = store_source(in, settings) == 0;
    std::fclose(in);
    ProgHdr hdr;
    char *image = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&image, &size);
    const bool written = clean && out != nullptr && ks__prog_init_store(&hdr, nullptr) == 0 &&
                         ks__prog_write_file(&hdr, out) == 0;
    if (out != nullptr)
        std::fclose(out);
    std::string bytes = written ? std::string(image, size) : std::string();
    std::free(image);
    store_end();
    return bytes;
}

void write_seeds(const std::string &work)
{
    int n = 0;
    for (const char *source : {LIST_FUZZ_SOURCES}) {
        const std::string image = stored_image(source);
        if (!image.empty())
            std::ofstream(work + "/seed-" + std::to_string(n++), std::ios::binary) << image;
    }
}

int list_quietly(Segment *seg, word_t *line, void *)
{
    list_line(seg, line, list_line_referenced(pl_number(line)) ? 0 : LIST_NO_NUMBER);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    pkeywd_init();
    skeywd_init();
    add_corpus_dirs(argc, argv, LIST_FUZZ_WORK_DIR, {});
    write_seeds(LIST_FUZZ_WORK_DIR);
    list_symbol_name = list_tool_symbol_name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ProgHdr hdr;
    if (ks__prog_open_image(data, size, &hdr) < 0 || ks__prog_read_segments(&hdr) != 0)
        return 0;
    try {
        if (list_collect_ref_lines() == nullptr)
            for (Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
                list_tool_set_segment(seg);
                seg_for_each_line(list_quietly, nullptr, seg);
            }
        XrefOptions all;
        xref_parse_letters("lcvso", &all);
        std::FILE *sink = std::fopen("/dev/null", "w");
        for (Segment *seg = seg_chain; seg != nullptr; seg = seg->next)
            xref_print(sink, seg, xref_collect(seg, all));
        std::fclose(sink);
    } catch (const ListNoMemory &) {
    }
    seg_free_all();
    return 0;
}
