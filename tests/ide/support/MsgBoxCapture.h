// Test sink for message boxes: records every box and answers with a chosen result.
#pragma once

#include <functional>
#include <vector>

#include "platform/MsgBox.h"

class MsgBoxCapture final : public MsgBoxSink {
public:
    MsgBoxCapture() : m_previous(MsgBox_SetSink(this)) {}
    ~MsgBoxCapture() override { MsgBox_SetSink(m_previous); }
    MsgBoxCapture(const MsgBoxCapture &) = delete;
    MsgBoxCapture &operator=(const MsgBoxCapture &) = delete;

    int Show(const MsgBoxRequest &box) override
    {
        shown.push_back(box);
        if (on_show)
            on_show(box);
        return answer;
    }
    int ShowForThread(const MsgBoxRequest &box) override
    {
        posted.push_back(box);
        return answer;
    }

    std::vector<MsgBoxRequest> shown;
    std::vector<MsgBoxRequest> posted;
    int answer = MsgBox_IdOk;
    // What a test looks at while a box shows.
    std::function<void(const MsgBoxRequest &)> on_show;

private:
    MsgBoxSink *m_previous;
};
