#include "platform/xml/ThreadedSaxReader.h"

#include "platform/xml/SaxEventLog.h"
#include "platform/xml/SaxReader.h"

#include <libxml/parser.h>

#include <system_error>
#include <thread>

namespace rux::xml {

namespace {

// Blocks taking turns between the threads: one written, one read, two waiting.
constexpr std::size_t kBlocks = 4;

} // namespace

HRESULT ThreadedSaxReader::ParseStream(ByteSource& source)
{
    lastError_ = {};
    SaxReader parser;
    if (partSize_ != 0)
        parser.SetPartSize(partSize_);
    // libxml2's one-time set-up, done here so that it never runs on two threads at once.
    xmlInitParser();
    // The parse's large buffers are taken here: memory this thread freed
    // before is found again, where the parse thread's would be new to the system.
    parser.part_.resize(parser.partSize_);
    SaxEventLog log(blockBytes_, kBlocks);
    parser.log_ = &log;
    std::thread thread;
    try {
        thread = std::thread([&] {
            HRESULT result = E_FAIL;
            std::exception_ptr failure;
            try {
                result = parser.ParseStream(source);
            } catch (...) {
                failure = std::current_exception();
            }
            log.Finish(result, failure);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the parse runs here, as SaxReader's.
        parser.log_ = nullptr;
        parser.SetContentHandler(contentHandler_);
        parser.SetErrorHandler(errorHandler_);
        const HRESULT result = parser.ParseStream(source);
        lastError_ = parser.LastError();
        return result;
    }
    // However the replay ends (its end, a handler's failure, an exception),
    // the parse thread is told to stop and has ended before the source goes.
    struct Join {
        SaxEventLog& log;
        std::thread& thread;
        ~Join()
        {
            log.Stop();
            thread.join();
        }
    } join{log, thread};
    return log.Replay(contentHandler_, errorHandler_, lastError_);
}

} // namespace rux::xml
