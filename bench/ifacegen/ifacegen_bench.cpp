// Times parsing generated interface headers of two sizes each: one huge identifier, and many
// functions. Prints each pair's times and ratio; a size four times larger should take about
// four times as long.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "iface_listing.h"
#include "iface_parse.h"

namespace {

constexpr int kRuns = 5;

std::string HugeIdentifier(std::size_t length)
{
    return "KsInt KsDLL f" + std::string(length, 'a') + "(KsInt x);\n";
}

std::string ManyFunctions(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "KsInt KsDLL f" + std::to_string(i) + "(KsInt a, KsString *b);\n";
    return text;
}

// Best wall time of parsing the text, in seconds.
double ParseSeconds(const std::string &text)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        std::FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
        std::FILE *out = std::fopen("/dev/null", "w");
        if (!in || !out) {
            std::perror("ifacegen_bench");
            std::exit(1);
        }
        Listing listing(out, false);
        DllInterface interface;
        const auto start = std::chrono::steady_clock::now();
        parse_interface(in, interface, listing, 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (interface.empty() || listing.errors() != 0) {
            std::fprintf(stderr, "ifacegen_bench: the generated header did not parse\n");
            std::exit(1);
        }
        std::fclose(in);
        std::fclose(out);
        best = std::min(best, took.count());
    }
    return best;
}

void Compare(const char *what, const std::string &small, const std::string &large,
             const char *sizes)
{
    const double small_s = ParseSeconds(small);
    const double large_s = ParseSeconds(large);
    std::printf("ifacegen, %s (%s): %.4f s, %.4f s, ratio %.1f (linear: about 4)\n", what, sizes,
                small_s, large_s, large_s / small_s);
}

}  // namespace

int main()
{
    // Buffers of many MiB would otherwise come fresh from the system on some runs and not on
    // others, and the page faults would blur the comparison.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    // Smaller texts stay in the processor's caches, which flatters the smaller size.
    Compare("one identifier", HugeIdentifier(4 << 20), HugeIdentifier(16 << 20), "4 MiB, 16 MiB");
    Compare("functions", ManyFunctions(50000), ManyFunctions(200000), "50,000, 200,000");
    return 0;
}
