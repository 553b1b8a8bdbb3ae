/*
 * Looks up display texts in a table read from an XML language file. InitTranslator picks the
 * language from the settings, fills a new translator and then publishes it in a shared slot, from
 * which Translate takes it for each lookup. One mutex guards the slot; the table has no lock, so
 * it must be filled before publishing. A key without an entry, or a lookup with no translator
 * published, gives the key itself.
 */
#include "common/settings/Translator.h"

#include "common/files/ModuleFolder.h"
#include "common/files/WidePath.h"
#include "common/settings/SettingsStore.h"

#include "platform/xml/XmlDocument.h"

#include <mutex>

namespace rux::common {

namespace {

std::mutex& CurrentLock()
{
    static std::mutex lock;
    return lock;
}

// Returns a reference, so callers must hold CurrentLock for as long as they use it.
std::shared_ptr<Translator>& CurrentSlot()
{
    static std::shared_ptr<Translator> current;
    return current;
}

struct Entry {
    std::wstring key;
    std::wstring text;
};

Entry ReadEntry(const rux::xml::XmlNode& element)
{
    Entry entry{element.LocalName(), {}};
    const auto attributes = element.Attributes();
    // An element with one attribute or none is keyed by its own name, with an empty text.
    if (attributes.size() < 2)
        return entry;
    for (const auto& attribute : attributes) {
        if (attribute.name == L"String")
            entry.key = attribute.value;
        else if (attribute.name == L"Translation")
            entry.text = attribute.value;
    }
    return entry;
}

} // namespace

void Translator::LoadLanguageFile(std::wstring_view language)
{
    LoadLanguageFile(language, DefaultLanguagesFolder());
}

void Translator::LoadLanguageFile(std::wstring_view language, const std::filesystem::path& languagesFolder)
{
    // Emptied first, so each early return below leaves a table that gives keys back untranslated.
    table_.clear();
    // A language is a file name, never a path out of the folder.
    if (language.find_first_of(L"/\\") != std::wstring_view::npos)
        return;
    const std::filesystem::path file = languagesFolder / PathFromWide(std::wstring(language) + L".xml");
    rux::xml::XmlDocument document;
    // A language file holds a few thousand short texts.
    constexpr std::size_t kLanguageFileCeiling = std::size_t(16) << 20;
    if (!document.LoadFile(file, kLanguageFileCeiling))
        return;
    // The root element, also when a declaration or a comment comes before it.
    for (const rux::xml::XmlNode& element : document.DocumentElement().ChildElements()) {
        Entry entry = ReadEntry(element);
        // When a key occurs twice the later entry replaces the earlier one; an empty key is
        // skipped.
        if (!entry.key.empty())
            table_.insert_or_assign(std::move(entry.key), std::move(entry.text));
    }
}

std::wstring Translator::TranslateString(std::wstring_view key) const
{
    const auto found = table_.find(key);
    return found != table_.end() ? found->second : std::wstring(key);
}

std::filesystem::path Translator::DefaultLanguagesFolder()
{
    return ModuleFolder() / "Languages";
}

std::shared_ptr<const Translator> Translator::Current()
{
    std::lock_guard guard(CurrentLock());
    return CurrentSlot();
}

std::wstring Translator::Translate(std::wstring_view key)
{
    // The local copy keeps the translator alive if another thread releases it during the lookup.
    const std::shared_ptr<const Translator> translator = Current();
    return translator ? translator->TranslateString(key) : std::wstring(key);
}

std::shared_ptr<Translator> InitTranslator(const std::filesystem::path& languagesFolder)
{
    std::wstring language = SettingsStore::ReadSettingString(L"Language");
    if (language.empty())
        language = L"English";
    auto translator = std::make_shared<Translator>();
    // The file is read before the lock is taken, so lookups in other threads do not wait for it.
    translator->LoadLanguageFile(language, languagesFolder);
    std::lock_guard guard(CurrentLock());
    CurrentSlot() = translator;
    return translator;
}

void ReleaseTranslator(const std::shared_ptr<Translator>& translator)
{
    std::lock_guard guard(CurrentLock());
    // If a second InitTranslator has replaced this translator, releasing the first leaves the
    // second in place.
    if (CurrentSlot() == translator)
        CurrentSlot().reset();
}

} // namespace rux::common
