// The preferences file of the earlier storage scheme: a process-wide table of typed values
// (text, 32-bit integer, float, bool) mirrored in "PlayerPrefs.txt" in the data folder as one line:
//   key : value : type ; key : value : type
// with " : " between the fields of an entry and " ; " between entries, ":" and ";" inside keys and
// values escaped by a backslash, and the type one of "System.String", "System.Int32",
// "System.Single", "System.Boolean". The table is read from the file on first use after Bind;
// Flush writes it back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace bt {
class Log;
}

namespace bt::game {

using PrefValue = std::variant<std::string, int32_t, float, bool>;
using PrefTable = std::map<std::string, PrefValue, std::less<>>;

// The line format itself, free of any file or store.
namespace prefs_text {

inline constexpr std::string_view PARAMETERS_SEPERATOR = " ; ";
inline constexpr std::string_view KEY_VALUE_SEPERATOR = " : ";

std::string EscapeNonSeperators(std::string_view text);    // ":" -> "\:", then ";" -> "\;"
std::string DeEscapeNonSeperators(std::string_view text);  // "\:" -> ":", then "\;" -> ";"

// Floats as the earlier scheme wrote them: general form, at most 7 significant digits, exponent
// form for very large or small values. We always write a point; reading takes a point or a comma
// (files written on phones set to a comma culture), "NaN", "Infinity", "-Infinity" and "∞".
std::string FormatFloat(float value);
std::optional<float> ParseFloat(std::string_view text);

std::string_view TypeName(const PrefValue& value);
std::string ValueText(const PrefValue& value);  // 42, True, 1.5, or the text itself

// The typed value of a file field; nothing (with a log line when a log is given) for an unknown
// type name ("Unsupported type: ...") or a value text that does not read as its type.
std::optional<PrefValue> GetTypeValue(std::string_view typeName, std::string_view value, Log* log);

// What Deserialize could not read: each entry whose value or type could not be read (its key and
// value text), and the pieces too short to name a key (empty pieces do not count). Of those, the
// keys whose type name is none of the four are in the store all the same, with no value.
struct Unread {
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> valueless;
    int keyless = 0;
    bool empty() const { return values.empty() && keyless == 0; }
};

// The table of a file's text (only its first line counts). Entries that cannot be read are
// skipped with a log line, and listed in *unread when given; the rest are kept.
PrefTable Deserialize(std::string_view fileText, Log* log, Unread* unread = nullptr);
// The file's line for a table, without the line end.
std::string Serialize(const PrefTable& table);

}  // namespace prefs_text

class MyPlayerPrefs {
public:
    MyPlayerPrefs() = delete;

    static constexpr const char* kFileName = "PlayerPrefs.txt";

    // Points the store at a data folder; the file there is read on the next use. Binding again
    // (a new table scene, a test) drops the table in memory and reads the file afresh. An empty
    // folder unbinds: the store is then memory only and Flush fails.
    static void Bind(const std::filesystem::path& dataFolder, Log* log);
    static const std::filesystem::path& fileName();

    // True also for a key the file gave a type name none of the four (it has no value).
    static bool HasKey(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);

    // The text form of any value; nothing when the key is missing.
    static std::optional<std::string> GetString(std::string_view key);
    // The with-default getters enter the default when the key is missing. The typed getters do
    // not convert: a key holding another type gives the default (or 0/false) and is left alone.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static int32_t GetInt(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetBool(std::string_view key);
    static bool GetBool(std::string_view key, bool defaultValue);

    static void DeleteKey(std::string_view key);  // does not count as a change
    static void DeleteAll();                      // does not count as a change

    // Writes the file (atomically) once anything was set since loading, every time after that; a
    // key without a value is left out.
    // False when the write failed; the table is kept and the next Flush tries again.
    static bool Flush();

    static bool hashTableChanged();
    static const PrefTable& Table();

    // What loading could not read: the file itself (why), or some of its entries.
    static const std::optional<std::string>& LoadError();
    static const prefs_text::Unread& UnreadEntries();
};

}  // namespace bt::game
