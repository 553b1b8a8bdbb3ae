/*
 * Keeps one provider pointer for the whole program and sends each print dialog through it. A
 * scoped object swaps the pointer and restores the one it found, so nested ones must end in
 * reverse order. Accepted answers are bounded here, whichever provider gave them.
 */
#include "platform/printdialogs/PrintDialogServices.h"

#include "platform/printdialogs/QtPrintDialogProvider.h"

#include <algorithm>

namespace rux::printing {

namespace {

// Returns the pointer itself by reference, so that the scoped object can assign to it.
IPrintDialogProvider*& CurrentProvider()
{
    static QtPrintDialogProvider qtProvider;
    static IPrintDialogProvider* provider = &qtProvider;
    return provider;
}

// Keeps an answer within what the caller can print.
void Bound(PrintSettings& settings, const PrintDialogRequest& request)
{
    const int low = std::max(1, request.minPage);
    // high is never below low, as std::clamp requires. With pages 1 to 5, an answer of 7 to 3
    // becomes 5 to 5.
    const int high = std::max(low, request.maxPage);
    settings.fromPage = std::clamp(settings.fromPage, low, high);
    settings.toPage = std::clamp(settings.toPage, settings.fromPage, high);
    settings.copies = std::max(1, settings.copies);
    if (settings.range == PageRange::Selection && !request.allowSelection)
        settings.range = PageRange::All;
    if (!request.allowPrintToFile)
        settings.printToFile = false;
}

} // namespace

ScopedPrintDialogProvider::ScopedPrintDialogProvider(IPrintDialogProvider& provider) : previous_(CurrentProvider())
{
    CurrentProvider() = &provider;
}

ScopedPrintDialogProvider::~ScopedPrintDialogProvider()
{
    CurrentProvider() = previous_;
}

IPrintDialogProvider& PrintDialogProvider()
{
    return *CurrentProvider();
}

PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request)
{
    PrintDialogAnswer answer = PrintDialogProvider().ShowPrintDialog(request);
    if (answer.accepted)
        Bound(answer.settings, request);
    return answer;
}

} // namespace rux::printing
