// The texts the screens show, by key, in the device's language: the UI groups "Ui_English" and
// "Ui_Russian" of the text table (assets/LocalBase.xml, packaged as the resource "LocalBase").
//
// Reading a text, while a scene is built or in a behaviour:
//     label.text = Texts(app).Get("Start.Play");          // "PLAY", or "ИГРАТЬ" on a Russian device
//
// Adding a text (no code change): add an element named by the key to <Ui_English>,
//     <Shop.Restore>RESTORE PURCHASES</Shop.Restore>
// and its translation, under the same key, to <Ui_Russian>. A key missing from Ui_Russian, or
// blank there, shows the English text; a key missing from both shows the key itself and logs one
// error naming it.
// Keys are XML element names: letters, digits, '.', '-' and '_', not starting with a digit.
// Leading and trailing whitespace of a text is dropped; "&#10;" is a line break.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace bt {
class App;
class Log;
}  // namespace bt

namespace bt::game {

class TextTable {
public:
    static constexpr std::string_view kGroupPrefix = "Ui";

    // Parses a text table document for `language` (kEnglish, kRussian); `source` names it in
    // log lines. A malformed document is logged (with pugixml's message and offset) and gives an
    // empty table.
    TextTable(std::string_view xml, std::string_view source, int language, Log& log);
    // An empty table (every Get logs its key once).
    TextTable(int language, Log& log);

    // The text of `key` in the table's language, else in English, else the key itself.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;  // in the table's language or in English
    int Language() const { return language_; }

private:
    using Entries = std::map<std::string, std::string, std::less<>>;

    int language_;
    Log* log_;
    Entries chosen_;
    Entries english_;
    mutable std::set<std::string, std::less<>> reported_;  // missing keys already logged
};

// The app's table: parsed from the text resource "LocalBase" at the first call, in the language
// the device reports, and kept until the app goes. Main thread only.
const TextTable& Texts(App& app);

// The device's language index (kEnglish or kRussian), as Localisation::IdentSystemLang.
int DeviceLanguage(App& app);

// A group of a language: LanguageGroup("PrizeInfo", kRussian) is "PrizeInfo_Russian". The
// prize panel's label takes LanguageGroup("PrizeInfo", DeviceLanguage(app)) as its resultRoot.
std::string LanguageGroup(std::string_view prefix, int language);

}  // namespace bt::game
