#pragma once
// Starts the toolkit for a program: runs `program` with wxWidgets initialised and a WxHost
// installed as the current host, then cleans up. Returns what program returns (2 when the
// toolkit could not start, for example without a display).

#include <functional>

namespace corvana::ui {

int RunWithWxHost(int argc, char** argv, const std::function<int()>& program);

}  // namespace corvana::ui
