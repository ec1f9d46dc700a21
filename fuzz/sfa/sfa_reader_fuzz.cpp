// Any bytes as an SFA file: the reader must end with a result, and the reports over
// what it read must print without fault.
#include "flowload.h"
#include "flowreport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static std::FILE *sink = std::fopen("/dev/null", "w");
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
    if (in == nullptr)
        return 0;
    std::vector<FlowFile> files(1);
    files[0].name = "fuzz.SFA";
    const char *step = nullptr;
    const int result = flow_load(in, &files[0], &step);
    std::fclose(in);
    if (result != SFA_OK)
        return 0;
    FlowOptions options;
    for (int type : {FLOW_LINE_REPORT, FLOW_SEGMENT_REPORT, FLOW_FILE_REPORT}) {
        options.type = type;
        flow_report(sink, files, options);
    }
    return 0;
}
