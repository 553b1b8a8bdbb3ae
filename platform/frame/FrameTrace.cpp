/*
 * Keeps one process-wide writer and passes trace lines to it.
 */
#include "platform/frame/FrameTrace.h"

#include <atomic>

namespace rux::frame {

namespace {

std::atomic<FrameTraceWriter> traceWriter{nullptr};

} // namespace

void SetFrameTraceWriter(FrameTraceWriter writer)
{
    traceWriter = writer;
}

void FrameTrace(const std::wstring& line)
{
    // One load serves both the test and the call.
    if (const FrameTraceWriter writer = traceWriter.load())
        writer(line);
}

} // namespace rux::frame
