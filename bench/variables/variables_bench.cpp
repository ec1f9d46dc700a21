// Decodes a top-level variables reply of 20,000 elements, then merges it into a tree that
// already holds the same 20,000 (the refresh after a step that changed one value), and
// compares the times of the two in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "debug/Debugger.h"
#include "debug/VariableTree.h"
#include "server/SrvQueue.h"

namespace {

constexpr int kElements = 20000;
constexpr double kAllowedRatio = 3.0;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The reply's root handle, count and elements, as the runtime sends them; changed: the
// element whose value differs from the first reply.
std::unique_ptr<SrvQueue> Reply(int changed)
{
    auto queue = std::make_unique<SrvQueue>(nullptr);
    queue->PutInt32(7);
    queue->PutInt16(static_cast<std::int16_t>(kElements));
    for (int n = 0; n < kElements; ++n) {
        const bool text = n % 3 == 0;
        std::string name = "V";
        name += std::to_string(n);
        if (text)
            name += '$';
        queue->PutInt16(static_cast<std::int16_t>(n));
        queue->PutString(name.c_str());
        queue->PutByte(text ? 'X' : 'I');
        queue->PutString(std::to_string(n == changed ? n + 1 : n).c_str());
    }
    queue->Loopback();
    return queue;
}

std::vector<std::unique_ptr<Variable>> Decode(SrvQueue &queue)
{
    std::int32_t root = 0;
    std::uint16_t count = 0;
    queue.GetInt32(root);
    queue.GetUInt16(count);
    std::vector<std::unique_ptr<Variable>> elements;
    elements.reserve(count);
    for (std::uint16_t n = 0; n < count; ++n)
        elements.push_back(Debug_GetElement(queue, root));
    return elements;
}

// The refresh's steps on the tree: all stale, every element merged, the stale ones dropped.
void Merge(VariableTree &tree, std::vector<std::unique_ptr<Variable>> elements)
{
    tree.MarkAllStale();
    std::string refusal;
    for (auto &element : elements)
        tree.Merge(std::move(element), nullptr, refusal);
    tree.RemoveStale();
}

}  // namespace

int main()
{
    double best_decode = 1e9;
    double best_merge = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        VariableTree tree;
        std::unique_ptr<SrvQueue> first = Reply(-1);
        for (auto &element : Decode(*first))
            tree.Append(std::move(element));

        std::unique_ptr<SrvQueue> reply = Reply(round);
        Clock::time_point start = Clock::now();
        std::vector<std::unique_ptr<Variable>> elements = Decode(*reply);
        best_decode = std::min(best_decode, Seconds(start));

        start = Clock::now();
        Merge(tree, std::move(elements));
        best_merge = std::min(best_merge, Seconds(start));
        if (tree.Rows().size() != kElements) {
            std::printf("FAIL: the tree holds %zu rows after the merge\n", tree.Rows().size());
            return 1;
        }
    }
    const double ratio = best_merge / best_decode;
    std::printf("variables: decode %.2f ms, merge %.2f ms, ratio %.2f (allowed %.1f)\n",
                best_decode * 1e3, best_merge * 1e3, ratio, kAllowedRatio);
    if (ratio > kAllowedRatio) {
        std::printf("FAIL: merging takes more than %.1f times the decoding\n", kAllowedRatio);
        return 1;
    }
    return 0;
}
