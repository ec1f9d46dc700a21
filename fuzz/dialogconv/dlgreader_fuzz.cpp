// Any bytes as a dialog description: the reader must end with a result and a short message,
// and never delete more objects than it made.
#include "dlgreader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class CountingTarget : public DlgTarget {
public:
    int new_object(const std::string &, const std::string &) override
    {
        ++created;
        return 0;
    }
    int set_attribute(const std::string &, const KsValue &) override { return 0; }
    int delete_object(const std::string &) override
    {
        ++deleted;
        return 0;
    }
    int created = 0;
    int deleted = 0;
};

std::string g_dir;

void remove_fuzz_file()
{
    std::remove((g_dir + "/input.dlg").c_str());
    rmdir(g_dir.c_str());
}

// The input goes to a file in a private directory, removed when the run ends.
std::string fuzz_file()
{
    if (g_dir.empty()) {
        char dir[] = "/tmp/kest_dlgreader_fuzz_XXXXXX";
        if (mkdtemp(dir) == nullptr)
            std::abort();
        g_dir = dir;
        std::atexit(remove_fuzz_file);
    }
    return g_dir + "/input.dlg";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = fuzz_file();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CountingTarget target;
    std::string message;
    int line = 0;
    load_dialog_file(target, path.c_str(), &message, &line);
    if (target.deleted > target.created || message.size() > 255)
        std::abort();
    return 0;
}
