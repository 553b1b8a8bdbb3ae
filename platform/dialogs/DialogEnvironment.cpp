/*
 * Keeps the program-wide translator, hosted-control factory and modal runner in function-local
 * statics, created empty on first use and handed out by reference so that a ScopedSetting can swap
 * them.
 */
#include "platform/dialogs/DialogEnvironment.h"

namespace rux::dialogs {

TextTranslator& TranslatorSlot()
{
    static TextTranslator translator;
    return translator;
}

HostedControlFactory& HostedControlFactorySlot()
{
    static HostedControlFactory factory;
    return factory;
}

ModalRunner& ModalRunnerSlot()
{
    static ModalRunner runner;
    return runner;
}

std::wstring TranslateText(std::wstring_view key)
{
    // An empty std::function throws when called, hence the test first.
    const TextTranslator& translator = TranslatorSlot();
    return translator ? translator(key) : std::wstring(key);
}

QWidget* MakeHostedControl(const std::wstring& progId, const std::vector<std::uint8_t>& storedData, QWidget* parent)
{
    const HostedControlFactory& factory = HostedControlFactorySlot();
    return factory ? factory(progId, storedData, parent) : nullptr;
}

const ModalRunner& CurrentModalRunner()
{
    return ModalRunnerSlot();
}

} // namespace rux::dialogs
