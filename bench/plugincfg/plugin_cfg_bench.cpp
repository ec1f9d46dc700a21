// Times what a plug-in does with its configuration, for 2,000 and for 8,000 classes: reading
// the file into the class table, looking up each class and enumerating its property
// definitions (as the editor's property rows do), and making each class's default object at
// the start of a load. Prints the times and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cfg.h"
#include "cfg_apply.h"

namespace {

// Each size is timed this many times and the fastest pass counts, which leaves out runs slowed by
// other work on the machine.
constexpr int kRuns = 3;

// Every class refers to a class section and an attribute section of its own, while the six entries
// of [attributes] are written once. With its own two entries, checked and label, each class should
// enumerate 6 + 2 = 8 definitions, the number Pass checks.
std::string ConfigText(int classes)
{
    std::string text = "[classes]\n";
    for (int i = 0; i < classes; ++i) {
        const std::string name = "c" + std::to_string(i);
        text += name + " = " + name + "Class:" + name + "Attributes\n";
    }
    text += "[Constants]\nRed = int:3:1\n"
            "[attributes]\nname = ident:0:native$14:General\ntext = string:0:native$15:General\n"
            "x = int:0:native$6:Geometry:0\ny = int:0:native$7:Geometry:0\n"
            "w = int:0:native$10:Geometry\nh = int:0:native$11:Geometry\n";
    // The root value alternates: c0Class gets 1, c1Class gets 0, so half of the classes are of
    // each kind.
    for (int i = 0; i < classes; ++i) {
        const std::string name = "c" + std::to_string(i);
        text += "[" + name + "Class]\nroot = " + (i % 2 ? "0" : "1") +
                "\ncontainer = 1\nw_default = 10\nh_default = 1\ngui_wc = BUTTON\n[" + name +
                "Attributes]\nchecked = int:0:attr:Behaviour:0\nlabel = string:0:attr:General\n";
    }
    return text;
}

// This and the two callbacks below do no work and report 0, so the pass measures the configuration
// code and not the making of objects.
int Creator(pload *, const CfgClass &, const char *, void *)
{
    return 0;
}

int EndObject(pload *, const char *)
{
    return 0;
}

int DefineSymbol(pload *, int32_t, const char *, const prop_val *, int32_t, int32_t)
{
    return 0;
}

void Fail(const char *what)
{
    std::fprintf(stderr, "plugin_cfg_bench: %s\n", what);
    std::exit(1);
}

// One pass over the work, in seconds.
double Pass(const std::string &text)
{
    const auto start = std::chrono::steady_clock::now();
    CfgTable table;
    std::string error;
    if (!table.LoadText(text, "bench.cfg", error))
        Fail(error.c_str());
    std::size_t definitions = 0;
    for (const CfgClass &cls : table.Classes()) {
        // The addresses are compared, so the lookup must return the table's own element and not
        // merely one of the same name.
        if (table.FindClass(cls.name) != &cls)
            Fail("class not found");
        prop_def def{};
        PropDefText def_text{};
        // The state is an opaque position: each call's result is handed to the next one, and 0
        // ends the enumeration.
        for (int state = table.FirstPropDef(cls.name.c_str(), &def, def_text, error); state;
             state = table.NextPropDef(cls.name.c_str(), state, &def, def_text, error))
            ++definitions;
    }
    // For 2,000 classes this expects 16,000 definitions. An enumeration that stopped early would
    // otherwise pass for a fast one.
    if (definitions != table.Classes().size() * 8)
        Fail("definitions missing");
    // Value-initialisation leaves the other members zero, and just the two callbacks set below are
    // supplied.
    pload ctx{};
    ctx.EndObject = EndObject;
    ctx.DefineSymbol = DefineSymbol;
    const PluginDesc host{};
    if (Cfg_DefineConstantsAndDefaults(CfgHost{table, host, &ctx}, Creator, nullptr) != 0)
        Fail("class defaults failed");
    // The time is taken before the table goes out of scope, so destroying it is not counted.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

double BestSeconds(int classes)
{
    const std::string text = ConfigText(classes);
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run)
        best = std::min(best, Pass(text));
    return best;
}

}  // namespace

int main()
{
    const double small = BestSeconds(2000);
    const double large = BestSeconds(8000);
    std::printf("plug-in configuration: 2,000 classes %.4f s, 8,000 classes %.4f s, ratio %.1f "
                "(linear: about 4)\n",
                small, large, large / small);
    return 0;
}
