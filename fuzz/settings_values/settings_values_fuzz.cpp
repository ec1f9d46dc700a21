// Any text as a settings value for the IDE's value parsers: booleans, colours, hexadecimal
// numbers, points, rectangles, placements and the debug Command and Environment texts. A
// parser either refuses the text or reads a value that its formatter writes back in a form
// that reads to the same value. The first byte picks the parser. Seeded with values the
// formatters write.
#include "seed_corpus.h"
#include "shell/CfgRegistry.h"
#include "shell/DebugArgs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Hands the text after the first byte to one parser, picked by that byte modulo 7. Values with a
// formatter go through round_trip, which aborts when the written form is refused or reads to
// another value; colours and debug texts are parsed without that comparison. LLVMFuzzerInitialize
// first prepares the work directory and writes one seed per parser, so the seed prefixes and the
// switch cases must keep the same numbers.
template <typename T, typename Parse, typename Format>
void round_trip(std::string_view text, Parse parse, Format format)
{
    T value{};
    if (!parse(text, value))
        return;
    const std::string written = format(value);
    std::string_view again = written;
    T reread{};
    if (!parse(again, reread) || !(reread == value))
        std::abort();
}

// round_trip deduces its Parse type from the function it is given, so each wrapper offers one
// plain signature: text in, value by reference, true when accepted.
bool parse_point(std::string_view text, CfgPoint &out)
{
    return Cfg_ParsePoint(text, out);
}
bool parse_rect(std::string_view text, CfgRect &out)
{
    return Cfg_ParseRect(text, out);
}
bool parse_placement(std::string_view text, CfgPlacement &out)
{
    return Cfg_ParsePlacement(text, out);
}
bool parse_hex(std::string_view text, int32_t &out)
{
    return Cfg_ParseHex(text, out);
}
bool parse_bool(std::string_view text, bool &out)
{
    return Cfg_ParseBool(text, out);
}

void debug_texts(const std::string &text)
{
    std::vector<std::string> words;
    DebugArgs::SplitWords(text, words);
    // A fixed base environment makes an input behave alike whatever the process was started with.
    DebugArgs args([] { return std::vector<std::string>{"PATH=/bin", "HOME=/home/k"}; });
    args.SplitArgs(text);
    for (int i = 0; i < args.GetItemCount(); ++i)
        if (args.GetItem(i) == nullptr)
            std::abort();
    args.BuildEnvironment(text);
}

void write_seeds(const std::string &work)
{
    CfgPlacement placement;
    placement.normalPosition = {10, 20, 650, 500};
    // The leading byte is the switch case: '\3' sends the point (-5, 7) to parse_point. It is
    // built as a one-character string because a literal beginning with '\0' would convert to an
    // empty one.
    const std::string seeds[] = {
        std::string(1, '\0') + Cfg_FormatTrueFalse(true),
        std::string(1, '\1') + "255,128,0",
        std::string(1, '\2') + Cfg_FormatHex(-1),
        std::string(1, '\3') + Cfg_FormatPoint({-5, 7}),
        std::string(1, '\4') + Cfg_FormatRect({0, 0, 640, 480}),
        std::string(1, '\5') + Cfg_FormatPlacement(placement),
        std::string(1, '\6') + "run -x 'two words' \"q\\\"s\" PATH=/usr/bin NAME=",
    };
    int n = 0;
    // The names run from seed-0 to seed-6, so a later start overwrites the same files.
    for (const std::string &seed : seeds)
        std::ofstream(work + "/seed-" + std::to_string(n++), std::ios::binary) << seed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // This must come before write_seeds, because it creates the directory and std::ofstream would
    // not.
    add_corpus_dirs(argc, argv, SETTINGS_FUZZ_WORK_DIR, {});
    write_seeds(SETTINGS_FUZZ_WORK_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    switch (data[0] % 7) {
    case 0: round_trip<bool>(text, parse_bool, Cfg_FormatTrueFalse); break;
    case 1: {
        CfgColorRef colour;
        Cfg_ParseColor(text, colour);
        break;
    }
    case 2: round_trip<int32_t>(text, parse_hex, Cfg_FormatHex); break;
    case 3: round_trip<CfgPoint>(text, parse_point, Cfg_FormatPoint); break;
    case 4: round_trip<CfgRect>(text, parse_rect, Cfg_FormatRect); break;
    case 5: round_trip<CfgPlacement>(text, parse_placement, Cfg_FormatPlacement); break;
    default: debug_texts(text); break;
    }
    return 0;
}
