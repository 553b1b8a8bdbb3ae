#pragma once
// Diagnostic lines of the desktop kit's frame. They go to the writer the
// program installs (its trace log); without one they are dropped.

#include <string>

namespace rux::frame {

using FrameTraceWriter = void (*)(const std::wstring& line);

void SetFrameTraceWriter(FrameTraceWriter writer);
void FrameTrace(const std::wstring& line);

} // namespace rux::frame
