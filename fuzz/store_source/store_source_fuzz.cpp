// Any bytes as a whole source text for store: line reading, '#' directives, $LINE, $TAB, tab
// expansion and the state carried across lines and segments. Every run ends with a count of
// failed lines or a reported fatal error; nothing crashes or reads outside its buffers.
#include "keywords.h"
#include "seed_corpus.h"
#include "store_driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    add_corpus_dirs(argc, argv, STORE_FUZZ_WORK_DIR, {STORE_FUZZ_SEEDS});
    pkeywd_init();
    skeywd_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the tab width and the numbering; the rest is the source.
    const int choice = data[0];
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data + 1), size - 1, "rb");
    if (in == nullptr || !store_begin())
        std::abort();
    cg_set_numbering(1 + choice % 7, 1 + choice % 3);
    StoreSettings settings;
    settings.file_name = "fuzz";
    settings.long_errors = choice & 0x80;
    settings.tab_width = choice % 21;
    if (store_source(in, settings) < -1)
        std::abort();
    std::fclose(in);
    store_end();
    return 0;
}
