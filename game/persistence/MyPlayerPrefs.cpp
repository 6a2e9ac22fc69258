// The preferences line format and the process-wide store on top of it.
#include "game/persistence/MyPlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/NumberText.h"
#include "game/table/TextFormat.h"

namespace bt::game {
namespace prefs_text {
namespace {

// Keeps typed preferences in one process-wide table and turns them to and from a single line of
// text. Loaded() reads the file on the first access after Bind; Deserialize cuts the line into
// key, value and type, and puts what it cannot enter into the Unread record. Setters, and getters
// given a default for an absent key, go through Enter, which changes only memory and marks the
// table changed. Flush alone writes the file. Until Bind names a folder the table starts empty,
// and Bind drops whatever was entered before it.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (true) {
        size_t hit = text.find(from, at);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(at, hit - at));
        out.append(to);
        at = hit + from.size();
    }
    out.append(text.substr(at));
    return out;
}

// Every piece between separators, empty pieces included.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    // The pieces are views into text, so text must outlive them. N separators give N + 1 pieces,
    // and an empty text gives one empty piece.
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        size_t hit = text.find(separator, at);
        if (hit == std::string_view::npos) break;
        parts.push_back(text.substr(at, hit - at));
        at = hit + separator.size();
    }
    parts.push_back(text.substr(at));
    return parts;
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Only the text's letters are folded to lower case, so the words compared with must be lower case
// already. " TRUE " reads as true; "1" and "yes" read as nothing.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto same = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    return std::nullopt;
}

// The same four names that TypeName writes and GetTypeValue reads; a new type has to be added in
// all three. Deserialize uses this to tell a bad value of a known type from a type it does not
// support.
bool KnownType(std::string_view typeName) {
    return typeName == "System.String" || typeName == "System.Int32" || typeName == "System.Single" ||
           typeName == "System.Boolean";
}

}  // namespace

// Puts a backslash before each colon and semicolon: "a:b;c" becomes "a\:b\;c". ReplaceAll goes on
// behind each match in the source text, so the colon it has just written is not found again.
std::string EscapeNonSeperators(std::string_view text) { return ReplaceAll(ReplaceAll(text, ":", "\\:"), ";", "\\;"); }

std::string DeEscapeNonSeperators(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "\\:", ":"), "\\;", ";");
}

// Writes at most 7 significant digits, with a point whatever the locale: 0.1f gives "0.1" and
// 16777216.0f gives "1.677722E+07". Values that need more digits do not come back bit for bit.
std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    std::string out(buf, end);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

// Takes a point or a comma as the decimal separator, but only one of them: "1,5" is 1.5, while
// "1,234.5" stops at the point and is rejected as having text left over.
std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity" || text == "\xE2\x88\x9E" || text == "+\xE2\x88\x9E")
        return std::numeric_limits<float>::infinity();
    if (text == "-Infinity" || text == "-\xE2\x88\x9E") return -std::numeric_limits<float>::infinity();

    // sign? digits [separator digits] [exponent], with at least one mantissa digit.
    std::string plain;
    size_t i = 0;
    bool negative = false;
    // from_chars accepts no leading plus, so the sign is kept out of plain and applied to the
    // result at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int digits = 0;
    bool separator = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else if ((c == '.' || c == ',') && !separator) {
            plain += '.';
            separator = true;
        } else {
            break;
        }
    }
    // A lone sign or separator, such as "-" or ".", is no number.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        size_t expStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') plain += text[i++];
        // An "e" without digits is refused here; from_chars would read "1e" as 1 and stop before
        // the "e".
        if (i == expStart) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    float value = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports the same error for 1e60 and 1e-60 and leaves value unchanged, so the
    // exponent decides: the first is rejected, the second reads as zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large is no float at all.
        if (DecimalExponent(plain) >= 0) return std::nullopt;
        value = 0;
    } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// The case numbers follow the order of PrefValue's alternatives: string, int32_t, float, bool.
// Reordering the variant without changing them would store values under the wrong type name.
std::string_view TypeName(const PrefValue& value) {
    switch (value.index()) {
        case 0:
            return "System.String";
        case 1:
            return "System.Int32";
        case 2:
            return "System.Single";
        default:
            return "System.Boolean";
    }
}

std::string ValueText(const PrefValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return FormatFloat(*f);
    // Reached once the other three alternatives are ruled out; a further alternative without its
    // own test above would make std::get throw here.
    return std::get<bool>(value) ? "True" : "False";
}

// Gives nothing when the type is unsupported or the text does not fit it; a string always fits.
// The log may be null.
std::optional<PrefValue> GetTypeValue(std::string_view typeName, std::string_view value, Log* log) {
    std::optional<PrefValue> out;
    if (typeName == "System.String") {
        out = std::string(value);
    } else if (typeName == "System.Int32") {
        int parsed = 0;
        if (TryParseInt(value, parsed)) out = static_cast<int32_t>(parsed);
    } else if (typeName == "System.Single") {
        if (auto f = ParseFloat(value)) out = *f;
    } else if (typeName == "System.Boolean") {
        if (auto b = ParseBool(value)) out = *b;
    } else {
        if (log) log->Error("Unsupported type: " + std::string(typeName));
        // Returning here keeps the entry from being reported a second time by the warning below.
        return std::nullopt;
    }
    if (!out && log)
        log->Warning("PlayerPrefs::Deserialize() value \"" + std::string(value) + "\" is not a " +
                     std::string(typeName) + "; entry skipped");
    return out;
}

// Reads the first line only and skips what it cannot use, so one bad entry does not cost the
// others. Both log and unread may be null.
PrefTable Deserialize(std::string_view fileText, Log* log, Unread* unread) {
    PrefTable table;
    if (fileText.substr(0, 3) == "\xEF\xBB\xBF") fileText.remove_prefix(3);  // a byte order mark
    std::string_view line = fileText.substr(0, fileText.find('\n'));
    // Left in place, the carriage return of a CRLF line end would stick to the last type name and
    // make that type unknown.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return table;

    for (std::string_view piece : Split(line, PARAMETERS_SEPERATOR)) {
        std::vector<std::string_view> fields = Split(piece, KEY_VALUE_SEPERATOR);
        // More than three fields draw only this warning: the first three are still used and the
        // rest ignored.
        if (fields.size() != 3 && log)
            log->Warning("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(fields.size()) +
                         " elements");
        if (fields.size() < 3) {  // no type (a cut-off or hand-made entry): nothing to enter
            // Two fields still hold a key and its text, so these are kept under the key; any other
            // short, non-empty piece is just counted.
            if (unread && fields.size() == 2)
                unread->values.insert_or_assign(DeEscapeNonSeperators(fields[0]), DeEscapeNonSeperators(fields[1]));
            else if (unread && !piece.empty())
                ++unread->keyless;
            continue;
        }
        std::string key = DeEscapeNonSeperators(fields[0]);
        std::string text = DeEscapeNonSeperators(fields[1]);
        auto value = GetTypeValue(fields[2], text, log);
        if (!value) {
            // A key counts as valueless only if its type is unknown and no earlier entry gave it a
            // value; HasKey then still reports it. This must run before the next line moves the
            // key away.
            if (unread && !KnownType(fields[2]) && !table.contains(key)) unread->valueless.insert(key);
            if (unread) unread->values.insert_or_assign(std::move(key), std::move(text));
            continue;
        }
        if (unread) {  // a later readable entry wins, as for any duplicate
            unread->values.erase(key);
            unread->valueless.erase(key);
        }
        // The key is moved from here on, which is why the warning takes its name from it->first.
        auto [it, added] = table.insert_or_assign(std::move(key), std::move(*value));
        if (!added && log)
            log->Warning("PlayerPrefs::Deserialize() key \"" + it->first + "\" occurs twice; the later entry is kept");
    }
    return table;
}

std::string Serialize(const PrefTable& table) {
    std::string out;
    for (const auto& [key, value] : table) {
        // Every entry adds at least its type name, so out is empty only before the first one, even
        // if that entry's key and value are both empty.
        if (!out.empty()) out += PARAMETERS_SEPERATOR;
        out += EscapeNonSeperators(key);
        out += KEY_VALUE_SEPERATOR;
        out += EscapeNonSeperators(ValueText(value));
        out += KEY_VALUE_SEPERATOR;
        out += TypeName(value);
    }
    return out;
}

}  // namespace prefs_text

// ---- The store --------------------------------------------------------------------------

namespace {

// Heterogeneous erase by key (std::set and std::map take only their own key type before C++23).
template <class Container>
void EraseKey(Container& c, std::string_view key) {
    if (auto it = c.find(key); it != c.end()) c.erase(it);
}

// Bind sets fileName and log; the other fields are filled by the next load. The log is not owned
// and must outlive its use here.
struct Store {
    PrefTable playerPrefsHashtable;
    prefs_text::Unread unread;
    // Set only when the file exists but could not be read; a missing file leaves it empty.
    std::optional<std::string> loadError;
    bool hashTableChanged = false;
    bool loaded = false;
    std::filesystem::path fileName;
    Log* log = nullptr;
};

// The store without loading it, for Bind and fileName(), which must not set off a read. As a
// function-local static it is built on the first call.
Store& Raw() {
    static Store store;
    return store;
}

// The store, loaded from its file on first use.
Store& Loaded() {
    Store& s = Raw();
    if (s.loaded) return s;
    // Marked before the read, so a failed read is not tried again on each access; only Bind allows
    // another.
    s.loaded = true;
    s.playerPrefsHashtable.clear();
    s.hashTableChanged = false;
    s.unread = {};
    s.loadError.reset();
    std::error_code ec;
    if (s.fileName.empty() || !std::filesystem::exists(s.fileName, ec)) return s;
    std::string error;
    auto text = ReadFile(s.fileName, &error);
    if (!text) {
        if (s.log) s.log->Warning("PlayerPrefs: " + error);
        s.loadError = error;
        return s;
    }
    s.playerPrefsHashtable = prefs_text::Deserialize(*text, s.log, &s.unread);
    return s;
}

// A key the file left without a value gets one.
void Enter(Store& s, std::string_view key, PrefValue value) {
    EraseKey(s.unread.valueless, key);
    s.playerPrefsHashtable.insert_or_assign(std::string(key), std::move(value));
    // Set even if the new value equals the old one.
    s.hashTableChanged = true;
}

// The type of value picks the variant's alternative and with it the type name in the file, so
// callers pass exactly std::string, int32_t, float or bool.
template <class T>
void Set(std::string_view key, T value) {
    Enter(Loaded(), key, PrefValue(std::move(value)));
}

// Does not convert between types: a key stored as an int and asked for as a float gives the
// fallback. Nothing is entered.
template <class T>
T Get(std::string_view key, T fallback) {
    Store& s = Loaded();
    auto it = s.playerPrefsHashtable.find(key);
    if (it == s.playerPrefsHashtable.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

// Enters the default under an absent key, so even a read can mark the table changed. A value of
// another type stays as stored, and the caller gets the default.
template <class T>
T GetOrEnter(std::string_view key, T defaultValue) {
    Store& s = Loaded();
    auto it = s.playerPrefsHashtable.find(key);
    if (it == s.playerPrefsHashtable.end()) {
        Enter(s, key, PrefValue(defaultValue));
        return defaultValue;
    }
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

}  // namespace

// Drops the table with any changes not yet flushed. The file is read on the next access, which
// also resets the unread entries and the load error.
void MyPlayerPrefs::Bind(const std::filesystem::path& dataFolder, Log* log) {
    Store& s = Raw();
    // An empty folder leaves no file name: preferences then live in memory only, and Flush fails
    // once there is a change to write.
    s.fileName = dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName;
    s.log = log;
    s.loaded = false;
    s.playerPrefsHashtable.clear();
    s.hashTableChanged = false;
}

const std::filesystem::path& MyPlayerPrefs::fileName() { return Raw().fileName; }

bool MyPlayerPrefs::HasKey(std::string_view key) {
    const Store& s = Loaded();
    // Also true for a key whose entry had an unsupported type, although the getters find no value
    // for it.
    return s.playerPrefsHashtable.contains(key) || s.unread.valueless.contains(key);
}

void MyPlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void MyPlayerPrefs::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void MyPlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void MyPlayerPrefs::SetBool(std::string_view key, bool value) { Set(key, value); }

// Gives the text of a value of any type, so an int 5 comes back as "5"; unlike the form with a
// default, it enters nothing.
std::optional<std::string> MyPlayerPrefs::GetString(std::string_view key) {
    Store& s = Loaded();
    auto it = s.playerPrefsHashtable.find(key);
    if (it == s.playerPrefsHashtable.end()) return std::nullopt;
    return prefs_text::ValueText(it->second);
}

std::string MyPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = Loaded();
    auto it = s.playerPrefsHashtable.find(key);
    if (it != s.playerPrefsHashtable.end()) return prefs_text::ValueText(it->second);
    Enter(s, key, PrefValue(std::string(defaultValue)));
    return std::string(defaultValue);
}

int32_t MyPlayerPrefs::GetInt(std::string_view key) { return Get<int32_t>(key, 0); }
int32_t MyPlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return GetOrEnter(key, defaultValue); }
float MyPlayerPrefs::GetFloat(std::string_view key) { return Get<float>(key, 0.0f); }
float MyPlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetOrEnter(key, defaultValue); }
bool MyPlayerPrefs::GetBool(std::string_view key) { return Get<bool>(key, false); }
bool MyPlayerPrefs::GetBool(std::string_view key, bool defaultValue) { return GetOrEnter(key, defaultValue); }

void MyPlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    EraseKey(s.playerPrefsHashtable, key);
    // Without this, HasKey would go on reporting a key the file left without a value.
    EraseKey(s.unread.valueless, key);
}

void MyPlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    s.playerPrefsHashtable.clear();
    s.unread.valueless.clear();
}

// Writes the whole table, not just the changes. With nothing changed it returns true and leaves
// the file alone. On false the entries stay in memory and the mark stays set, so a later call
// tries again.
bool MyPlayerPrefs::Flush() {
    Store& s = Loaded();
    if (!s.hashTableChanged) return true;
    std::string serializedOutput = prefs_text::Serialize(s.playerPrefsHashtable) + "\n";
    std::string error;
    if (s.fileName.empty() || !WriteFileAtomic(s.fileName, serializedOutput, &error)) {
        if (s.log) s.log->Warning("PlayerPrefs::Flush() opening file for writing failed: " + s.fileName.string());
        return false;
    }
    return true;
}

bool MyPlayerPrefs::hashTableChanged() { return Loaded().hashTableChanged; }
// A reference to the live table: later setters show through it, and Bind empties it.
const PrefTable& MyPlayerPrefs::Table() { return Loaded().playerPrefsHashtable; }
const std::optional<std::string>& MyPlayerPrefs::LoadError() { return Loaded().loadError; }
const prefs_text::Unread& MyPlayerPrefs::UnreadEntries() { return Loaded().unread; }

}  // namespace bt::game
