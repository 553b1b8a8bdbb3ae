#pragma once
// Translation of user-visible keys ("sResourcesPage", "ucAddTask") into the
// chosen language, from the language files "Languages/<language>.xml" beside
// the module. Each module that compiles this file has its own translator, as
// the chart library and the main program each keep theirs.
//
// A language file is an XML document whose root element holds one element per
// entry. An entry's key is its element name and its text is empty; an element
// with at least two attributes takes its key from "String" and its text from
// "Translation" when it has them. A later entry replaces an earlier one; keys
// compare exactly.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rux::common {

class Translator {
public:
    // Empties the table and fills it from "<language>.xml" in the languages
    // folder; a file that cannot be read leaves the table empty.
    void LoadLanguageFile(std::wstring_view language);
    void LoadLanguageFile(std::wstring_view language, const std::filesystem::path& languagesFolder);

    // The translation of the key, or the key itself when the table has none.
    std::wstring TranslateString(std::wstring_view key) const;

    // The folder "Languages" beside this module.
    static std::filesystem::path DefaultLanguagesFolder();

    // The module's translator; null when none is set up.
    static std::shared_ptr<const Translator> Current();
    // The key translated by the module's translator, or the key when there is none.
    static std::wstring Translate(std::wstring_view key);

private:
    std::map<std::wstring, std::wstring, std::less<>> table_;
};

// Sets up the module's translator for the language of the setting "Language"
// ("English" when it is missing or empty) and returns it; the caller keeps it
// and gives it back with ReleaseTranslator when it dies.
std::shared_ptr<Translator>
InitTranslator(const std::filesystem::path& languagesFolder = Translator::DefaultLanguagesFolder());
// Withdraws the translator when it is still the module's translator.
void ReleaseTranslator(const std::shared_ptr<Translator>& translator);

} // namespace rux::common
