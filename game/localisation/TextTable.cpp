// The UI groups are read into two maps at load, so a lookup while a scene is built costs a map
// find, not a walk of the document.
#include "game/localisation/TextTable.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/XmlTextLookup.h"

namespace bt::game {
namespace {

// Text of nothing but blanks comes back empty, which ReadGroup takes as no translation. For "
// PLAY\n" first is 2 and last is 5, so 4 characters are kept.
std::string Trimmed(std::string_view text) {
    const char* blank = " \t\r\n";
    size_t first = text.find_first_not_of(blank);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blank);
    return std::string(text.substr(first, last - first + 1));
}

using Entries = std::map<std::string, std::string, std::less<>>;

void ReadGroup(pugi::xml_node root, std::string_view prefix, int language, Entries& into, std::string_view source,
               Log& log) {
    const std::string group = LanguageGroup(prefix, language);
    // child() gives the first element of that name, so a second group with the same name would not
    // be read.
    pugi::xml_node node = root.child(group.c_str());
    if (!node) {
        log.Error(std::string(source) + ": no group named \"" + group + "\"");
        return;
    }
    for (pugi::xml_node entry : node.children()) {
        if (entry.type() != pugi::node_element) continue;  // comments are notes here, not texts
        std::string text = Trimmed(InnerText(entry));
        // Skipping before the emplace leaves the key free: a blank Russian entry falls through to
        // English in Get, and a later filled entry with the same key still counts.
        if (text.empty()) {
            // A translation left blank (a placeholder, a hand edit) would show an empty button.
            log.Warning(std::string(source) + ": \"" + group + "\" has no text for the key \"" + entry.name() +
                        "\"; it is passed over");
            continue;
        }
        // emplace keeps the entry already there. The text may have been moved from even when the
        // insert fails, so it must not be used after this.
        if (!into.emplace(entry.name(), std::move(text)).second)
            log.Warning(std::string(source) + ": \"" + group + "\" has the key \"" + entry.name() +
                        "\" twice; the first one counts");
    }
}

}  // namespace

// An index outside the two languages gives the English group, as LanguageName falls back: ("Ui",
// 7) is "Ui_English".
std::string LanguageGroup(std::string_view prefix, int language) {
    return std::string(prefix) + "_" + std::string(LanguageName(language));
}

TextTable::TextTable(int language, Log& log) : language_(language), log_(&log) {}

TextTable::TextTable(std::string_view xml, std::string_view source, int language, Log& log)
    : language_(language), log_(&log) {
    ParsedTextTable parsed = ParseTextTable(xml, source);
    if (!parsed.document) {
        log_->Error(parsed.error);
        return;
    }
    // The nodes point into parsed.document, which goes when the constructor returns; the maps hold
    // their own strings, so nothing dangles.
    pugi::xml_node root = parsed.document->document_element();
    ReadGroup(root, kGroupPrefix, kEnglish, english_, source, log);
    // For English chosen_ stays empty and Get finds everything in english_.
    if (language_ != kEnglish) ReadGroup(root, kGroupPrefix, language_, chosen_, source, log);
}

std::string TextTable::Get(std::string_view key) const {
    if (auto it = chosen_.find(key); it != chosen_.end()) return it->second;
    if (auto it = english_.find(key); it != english_.end()) return it->second;
    // insert reports true only for a key not yet in the set, so a label asking repeatedly logs
    // once.
    if (reported_.insert(std::string(key)).second)
        log_->Error("Text table: no text for the key \"" + std::string(key) + "\"");
    return std::string(key);
}

// Unlike Get, this neither logs a missing key nor marks it as reported.
bool TextTable::Has(std::string_view key) const { return chosen_.contains(key) || english_.contains(key); }

int DeviceLanguage(App& app) { return LanguageIndexOf(app.Services().SystemLanguage()); }

const TextTable& Texts(App& app) {
    return app.Cached<TextTable>([&app] {
        const int language = DeviceLanguage(app);
        auto text = app.Services().LoadTextResource(Localisation::kResourceName);
        // With an empty table the screens still build, showing keys in place of texts.
        if (!text) return std::make_unique<TextTable>(language, app.log);  // the services logged why
        return std::make_unique<TextTable>(*text, std::string("text resource \"") + Localisation::kResourceName + "\"",
                                           language, app.log);
    });
}

}  // namespace bt::game
