#pragma once

namespace rux::xml {

// libxml2 reports a few failures (bytes the declared encoding cannot convert,
// the input's encoder giving up) on its generic error channel, which prints to
// standard error. The same failures end the parse with an error our callers
// report, so while a parse runs on this thread the channel is silent; the
// previous handler comes back when the scope ends.
class GenericErrorSilence {
public:
    GenericErrorSilence();
    ~GenericErrorSilence();
    GenericErrorSilence(const GenericErrorSilence&) = delete;
    GenericErrorSilence& operator=(const GenericErrorSilence&) = delete;

private:
    void (*previousHandler_)(void*, const char*, ...);
    void* previousContext_;
};

} // namespace rux::xml
