#pragma once
// What dialogs take from the program around them, each replaceable for a scope:
// the translator of their texts, the factory of hosted controls (made by ProgID
// or CLSID), and the runner of modal loops, which tests replace to drive a
// dialog without a screen or an event loop.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rux::dialogs {

using TextTranslator = std::function<std::wstring(std::wstring_view key)>;
// Makes the control named by a ProgID or CLSID inside parent, loaded from the
// template's stored bytes (a new control when there are none); null when it cannot.
using HostedControlFactory =
    std::function<QWidget*(const std::wstring& progId, const std::vector<std::uint8_t>& storedData, QWidget* parent)>;
// Runs the modal loop of a dialog's window; the dialog ends itself from within.
using ModalRunner = std::function<void(QWidget& window)>;

// The key's translation; the key itself when no translator is set.
std::wstring TranslateText(std::wstring_view key);
// A hosted control, or null when no factory is set or it failed.
QWidget* MakeHostedControl(const std::wstring& progId, const std::vector<std::uint8_t>& storedData, QWidget* parent);
// The runner tests put in place; empty when modal loops run for real.
const ModalRunner& CurrentModalRunner();

// Sets one of the three for the object's lifetime and puts the previous back after.
template <typename T>
class ScopedSetting {
public:
    ScopedSetting(T& slot, T value) : slot_(slot), previous_(std::move(slot)) { slot_ = std::move(value); }
    ~ScopedSetting() { slot_ = std::move(previous_); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    T& slot_;
    T previous_;
};

TextTranslator& TranslatorSlot();
HostedControlFactory& HostedControlFactorySlot();
ModalRunner& ModalRunnerSlot();

class ScopedTranslator : public ScopedSetting<TextTranslator> {
public:
    explicit ScopedTranslator(TextTranslator translator) : ScopedSetting(TranslatorSlot(), std::move(translator)) {}
};

class ScopedHostedControlFactory : public ScopedSetting<HostedControlFactory> {
public:
    explicit ScopedHostedControlFactory(HostedControlFactory factory)
        : ScopedSetting(HostedControlFactorySlot(), std::move(factory))
    {
    }
};

class ScopedModalRunner : public ScopedSetting<ModalRunner> {
public:
    explicit ScopedModalRunner(ModalRunner runner) : ScopedSetting(ModalRunnerSlot(), std::move(runner)) {}
};

} // namespace rux::dialogs
