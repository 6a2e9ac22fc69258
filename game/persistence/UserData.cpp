// User-data text: a hand-made pretty printer (exact layout) and a reader on nlohmann-json.
#include "game/persistence/UserData.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/NumberText.h"
#include "game/table/Types.h"

namespace bt::game {
namespace {

using Json = nlohmann::json;

// Converts the table's record to JSON text and back, and puts right whatever a stored record holds
// that the game cannot use. WriteUserDataText drives Writer member by member; ParseUserDataText
// goes through Reader, which forgives a bad member with a warning and fails just when the text as
// a whole is no JSON object. Parsing checks types, not ranges, so RepairUserData has to run before
// the values are used: it bounds counts, drops unusable coins and evens out the prize sets. The
// Same functions compare records exactly, floats by their bits.
constexpr std::string_view kFile = "PlayerData.txt";

// The precision counts significant digits, and trailing zeros are left out: 0.5 at 7 digits is
// "0.5". The exponent letter is made a capital, so 1e-07 is stored as "1E-07"; from_chars and JSON
// readers take either.
std::string FloatDigits(float value, int precision) {
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    if (ec != std::errc()) return "0";
    std::string out(buf, end);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

// Rounds as a float parse would: past the float range is infinite (and so rejected later).
float ToFloat(double d) {
    constexpr double overflow = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
    constexpr float max = std::numeric_limits<float>::max();
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (std::fabs(d) >= overflow) return d < 0 ? -inf : inf;
    // A value between the largest float and the halfway point to 2^128 still rounds down to the
    // largest float: 3.4028235e38 gives max, 3.5e38 gives infinity. These cases are settled by
    // hand because casting a double outside the float range is undefined in C++.
    if (std::fabs(d) > max) return d < 0 ? -max : max;
    return static_cast<float>(d);
}

// Unlike ==, this finds a NaN equal to its own copy and tells 0.0 from -0.0, so it answers whether
// a value survived unchanged.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A JSON string with the standard escapes; invalid UTF-8 becomes U+FFFD so the file always reads.
std::string JsonString(std::string_view text) {
    // Without the replace handler, dump throws on invalid UTF-8, and one bad coin name would stop
    // the whole save.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Builds the text front to back with one flag and one depth instead of a stack. Callers must pair
// each Open with a Close, and call Item before every member or element, since Item places the
// comma, the line break and the tabs. A nested container follows its Item directly, so its bracket
// lands on the same line as the name.
class Writer {
public:
    void Open(char bracket) {
        out_ += bracket;
        ++depth_;
        first_ = true;
    }
    void Close(char bracket) {
        --depth_;
        // An empty container has had no Item, so its brackets stay together, as in "[]"; otherwise
        // the closing bracket gets its own line at the outer depth.
        if (!first_) {
            out_ += '\n';
            Indent();
        }
        out_ += bracket;
        // The container just closed was itself an item of the one around it, so that one is not
        // empty. This restores the flag that Open overwrote, and the next Item puts its comma.
        first_ = false;
    }
    // Starts a member ("name":) or an array element on a line of its own.
    void Item(std::string_view name = {}) {
        if (!first_) out_ += ',';
        out_ += '\n';
        Indent();
        first_ = false;
        if (!name.empty()) {  // our own member names: plain ASCII, nothing to escape
            out_ += '"';
            out_ += name;
            out_ += "\":";
        }
    }
    void Raw(std::string_view text) { out_ += text; }
    void Bool(std::string_view name, bool v) {
        Item(name);
        Raw(v ? "true" : "false");
    }
    void Int(std::string_view name, int32_t v) {
        Item(name);
        Raw(std::to_string(v));
    }
    void Float(std::string_view name, float v) {
        Item(name);
        Raw(FormatJsonFloat(v));
    }
    void Text(std::string_view name, const std::optional<std::string>& v) {
        Item(name);
        // An absent text is written as null rather than left out; Reader::Text turns null back
        // into an absent one, so the difference from an empty text is kept.
        Raw(v ? JsonString(*v) : std::string("null"));
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::string Take() { return std::move(out_); }

private:
    void Indent() { out_.append(static_cast<size_t>(depth_), '\t'); }
    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

// ---- Reading ------------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(Log& log) : log_(log) {}

    // The place comes with its own trailing blank where it needs one, giving lines such as:
    // PlayerData.txt: coin 3 "PositionX" is not a number; skipped.
    void Warn(const std::string& where, const std::string& what) {
        log_.Warning(std::string(kFile) + ": " + where + " " + what + "; skipped");
    }

    // The pattern the readers of single members share: a missing member returns false silently,
    // one of the wrong type returns false with a warning, and in both cases out keeps the value it
    // had. The caller's starting value is therefore the default, and the result matters just where
    // a default would be wrong.
    bool Bool(const Json& obj, const char* name, bool& out, const std::string& where) {
        auto it = obj.find(name);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) {
            Warn(where + "\"" + name + "\"", "is not true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    bool Int(const Json& obj, const char* name, int32_t& out, const std::string& where) {
        auto it = obj.find(name);
        if (it == obj.end()) return false;
        if (auto v = AsInt32(*it)) {
            out = *v;
            return true;
        }
        Warn(where + "\"" + name + "\"", "is not a 32-bit integer");
        return false;
    }

    // Null stands for a float that was not a number when written.
    bool Float(const Json& obj, const char* name, float& out, const std::string& where) {
        auto it = obj.find(name);
        if (it == obj.end()) return false;
        if (it->is_null()) {
            out = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (!it->is_number()) {
            Warn(where + "\"" + name + "\"", "is not a number");
            return false;
        }
        // A number beyond the float range, such as 1e39, becomes infinite here rather than
        // failing; RepairUserData later drops the coin that holds it, or sets PauseTime to 0.
        out = ToFloat(it->get<double>());
        return true;
    }

    bool Text(const Json& obj, const char* name, std::optional<std::string>& out, const std::string& where) {
        auto it = obj.find(name);
        if (it == obj.end()) return false;
        // Null counts as read: it returns true and clears out, while a missing member leaves out
        // as it was.
        if (it->is_null()) {
            out.reset();
            return true;
        }
        if (!it->is_string()) {
            Warn(where + "\"" + name + "\"", "is not a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // The level, purse and score: a string, or a number kept as its JSON text; RepairUserData
    // reads either.
    bool CountText(const Json& obj, const char* name, std::optional<std::string>& out) {
        auto it = obj.find(name);
        if (it == obj.end()) return false;
        if (it->is_number()) {
            // The number 120 becomes the text "120" and 1.5 becomes "1.5"; whether that is a
            // usable count is decided later by ReadCount, in one place for both forms.
            out = it->dump();
            return true;
        }
        if (it->is_string() || it->is_null()) return Text(obj, name, out, "");
        Warn(std::string("\"") + name + "\"", "is not a string or a number");
        return false;
    }

    CoinData Coin(const Json& obj, size_t index) {
        CoinData c;
        std::string where = "coin " + std::to_string(index) + " ";
        std::optional<std::string> name;
        // A null name reads as true but leaves nothing to copy, hence the second test; the coin
        // then keeps the name CoinData starts with.
        if (Text(obj, "CoinName", name, where) && name) c.CoinName = *name;
        // An unreadable kind or position leaves values the repair rejects: no coin is better than
        // a coin of the wrong kind or one at the origin, inside the cabinet.
        if (!Int(obj, "CoinType", c.CoinType, where)) c.CoinType = -1;
        Int(obj, "PrizeType", c.PrizeType, where);
        Int(obj, "PrizeSubType", c.PrizeSubType, where);
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        if (!Float(obj, "PositionX", c.PositionX, where)) c.PositionX = nan;
        if (!Float(obj, "PositionY", c.PositionY, where)) c.PositionY = nan;
        if (!Float(obj, "PositionZ", c.PositionZ, where)) c.PositionZ = nan;
        // A rotation component that is missing or of the wrong type keeps CoinData's starting
        // value, unlike a position, so its loss alone does not mark the coin as unreadable. A null
        // still becomes NaN and costs the coin.
        Float(obj, "RotationX", c.RotationX, where);
        Float(obj, "RotationY", c.RotationY, where);
        Float(obj, "RotationZ", c.RotationZ, where);
        Float(obj, "RotationW", c.RotationW, where);
        return c;
    }

    std::shared_ptr<PrizeRootTypeList> Prizes(const Json& obj) {
        auto list = std::make_shared<PrizeRootTypeList>();
        // Emptied first so that the list's size tells how many sets the file really held;
        // RepairPrizes reports and fills up a shortage from that size.
        list->SubTypeList.clear();
        auto it = obj.find("SubTypeList");
        if (it == obj.end()) return list;
        if (!it->is_array()) {
            Warn("\"PrizeCollection\" \"SubTypeList\"", "is not an array");
            return list;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& set = (*it)[i];
            PrizeSubTypelist counts;
            std::string where = "prize set " + std::to_string(i) + " ";
            if (!set.is_object()) {
                Warn(where, "is not an object");
            } else {
                Int(set, "SubType1List", counts.SubType1List, where);
                Int(set, "SubType2List", counts.SubType2List, where);
                Int(set, "SubType3List", counts.SubType3List, where);
                Int(set, "SubType4List", counts.SubType4List, where);
            }
            // Pushed even when the entry was no object, because a set is known by its place:
            // leaving out entry 2 would hand the counts of set 3 to set 2.
            list->SubTypeList.push_back(counts);
        }
        return list;
    }

    static std::optional<int32_t> AsInt32(const Json& v) {
        // Unsigned comes first because the library's is_number_integer is also true for unsigned
        // values, and one past the int64 range would turn negative in the signed branch.
        // 2147483648 fails the bound here and ends as no value.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        } else if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        } else if (v.is_number_float()) {
            double d = v.get<double>();  // 3.0 is as good as 3
            // The range is tested before the cast, as casting a double that does not fit an int32
            // is undefined. A number written 1e3 arrives as a float and is accepted as 1000; 2.5
            // fails the floor test.
            if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
                d <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(d);
        }
        return std::nullopt;
    }

private:
    Log& log_;
};

// A text for a log line: quoted, and cut short when it is long.
std::string Shown(std::string_view text) {
    constexpr size_t kLongest = 40;
    if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
}

// A stored count as a number: blanks around it, a sign, a point and an exponent are allowed.
struct CountValue {
    // NotNumber is the default, so the plain return {} in ReadCount means that the text is no
    // number.
    enum Kind { Whole, NotWhole, NotNumber } kind = NotNumber;
    double value = 0;  // infinite past a double's range
};

// Checks the whole text against its own grammar before converting, since from_chars would also
// take words such as "inf" and "nan" and would stop quietly at trailing characters. Example: "
// +1.5e1 " loses its blanks and sign, passes as "1.5e1", and comes out as 15, Whole.
CountValue ReadCount(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    // from_chars refuses a leading plus, so either sign is taken off here and a minus is applied
    // at the end. Just one sign goes: "--5" and "- 5" find no digit next and are no numbers.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // digits [. digits] [e [sign] digits], at least one digit before the exponent
    size_t i = 0, mantissaDigits = 0;
    // Moves i past a run of digits and returns its length, so a caller can tell a missing part
    // from a present one.
    auto digits = [&] {
        size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    mantissaDigits += digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    // Counting both sides of the point together lets "5." and ".5" pass while "." alone fails.
    if (mantissaDigits == 0) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return {};
    }
    if (i != text.size()) return {};

    CountValue out;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out.value);
    // from_chars reports too large and too small with the same code and leaves the value unset, so
    // the exponent's sign decides: 1e400 becomes infinite, 1e-400 is NotWhole, since reading it as
    // 0 would hide that it was a fraction.
    if (ec == std::errc::result_out_of_range) {
        if (DecimalExponent(text) < 0) return {CountValue::NotWhole, 0};  // tiny, but not zero
        out.value = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || ptr != text.data() + text.size()) {
        return {};
    }
    if (negative) out.value = -out.value;
    // Infinity counts as Whole so that RepairCount brings it to the bound instead of discarding it
    // as unreadable.
    out.kind = std::isinf(out.value) || out.value == std::floor(out.value) ? CountValue::Whole : CountValue::NotWhole;
    return out;
}

// A count read into plain digits within [0, max], with a warning for every change on the way;
// nothing, with *problem saying why, when it is no whole number.
std::optional<std::string> RepairCount(std::string_view text, int64_t max, const std::string& what,
                                       const std::function<void(const std::string&)>& warn, std::string* problem) {
    // Whole numbers outside the range are moved to the nearer bound with a warning; text without a
    // whole number returns nothing and leaves the fallback to the caller. With a max of 1000,
    // "007" gives "7", "-3" gives "0", "1e400" gives "1000", and "2.5" gives nothing.
    CountValue v = ReadCount(text);
    if (v.kind != CountValue::Whole) {
        *problem = Shown(text) + (v.kind == CountValue::NotNumber ? " is not a number" : " is not a whole number");
        return std::nullopt;
    }
    if (v.value < 0) {
        warn(what + " " + Shown(text) + " is below 0; 0 is used");
        return "0";
    }
    // This test must stay ahead of the cast to int64_t below, which is undefined for infinity and
    // for values beyond that type.
    if (v.value > static_cast<double>(max)) {
        std::string bound = std::to_string(max);
        warn(what + " " + Shown(text) + " is past the bound " + bound + "; " + bound + " is used");
        return bound;
    }
    std::string digits = std::to_string(static_cast<int64_t>(v.value));
    // Compared as text, so a value that was right but spelled differently is reported too: "1e3"
    // is read as 1000, and "-0" as 0.
    if (digits != text) warn(what + " " + Shown(text) + " is read as " + digits);
    return digits;
}

}  // namespace

bool SameCoin(const CoinData& a, const CoinData& b) {
    return a.CoinName == b.CoinName && a.CoinType == b.CoinType && a.PrizeType == b.PrizeType &&
           a.PrizeSubType == b.PrizeSubType && SameBits(a.PositionX, b.PositionX) &&
           SameBits(a.PositionY, b.PositionY) && SameBits(a.PositionZ, b.PositionZ) &&
           SameBits(a.RotationX, b.RotationX) && SameBits(a.RotationY, b.RotationY) &&
           SameBits(a.RotationZ, b.RotationZ) && SameBits(a.RotationW, b.RotationW);
}

bool SamePrizes(const PrizeRootTypeList* a, const PrizeRootTypeList* b) {
    // Two absent collections are the same; an absent one differs from one that is present but
    // empty.
    if (!a || !b) return !a && !b;
    if (a->SubTypeList.size() != b->SubTypeList.size()) return false;
    for (size_t i = 0; i < a->SubTypeList.size(); ++i) {
        const auto& x = a->SubTypeList[i];
        const auto& y = b->SubTypeList[i];
        if (x.SubType1List != y.SubType1List || x.SubType2List != y.SubType2List || x.SubType3List != y.SubType3List ||
            x.SubType4List != y.SubType4List)
            return false;
    }
    return true;
}

// The coins are compared pairwise in list order, so the same coins in another order make a
// different record. The sizes are compared before the loop, which relies on them being equal when
// it indexes b. The moment of saving takes part as well, so the same table saved at two different
// times does not match.
bool SameRecord(const UserData& a, const UserData& b) {
    if (a.Mute != b.Mute || a.IsFirstPlay != b.IsFirstPlay || !SameBits(a.PauseTime, b.PauseTime) ||
        a.Level != b.Level || a.CoinsCount != b.CoinsCount || a.Score != b.Score || a.LastExitTime != b.LastExitTime ||
        a.Notification != b.Notification || a.Coins.size() != b.Coins.size() ||
        !SamePrizes(a.PrizeCollection.get(), b.PrizeCollection.get()))
        return false;
    for (size_t i = 0; i < a.Coins.size(); ++i)
        if (!SameCoin(a.Coins[i], b.Coins[i])) return false;
    return true;
}

std::string FormatJsonFloat(float value) {
    // JSON has no infinity or NaN. Reader::Float reads the null back as NaN, so an infinite value
    // returns as NaN, and the repair treats both alike.
    if (!std::isfinite(value)) return "null";
    // Readers take "-0" for the integer 0 and lose the sign.
    if (value == 0.0f && std::signbit(value)) return "-0.0";
    // Tries the short form first and keeps it if it reads back to the same bits; nine significant
    // digits are enough for any float. 0.1f stays "0.1", but a third at seven digits, "0.3333333",
    // reads back as the neighbouring float, so "0.333333343" is written.
    std::string text = FloatDigits(value, 7);
    float back = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    if (ec == std::errc() && SameBits(back, value)) return text;
    return FloatDigits(value, 9);
}

std::string WriteUserDataText(const UserData& data) {
    // The names written here must match those that ParseUserDataText and Reader look up letter for
    // letter: a member under another name is taken as missing, without a warning.
    Writer w;
    w.Open('{');
    w.Bool("Mute", data.Mute);
    w.Bool("IsFirstPlay", data.IsFirstPlay);
    w.Float("PauseTime", data.PauseTime);
    w.Item("Coins");
    w.Open('[');
    for (const CoinData& c : data.Coins) {
        w.Item();
        w.Open('{');
        w.Text("CoinName", c.CoinName);
        w.Int("CoinType", c.CoinType);
        w.Int("PrizeType", c.PrizeType);
        w.Int("PrizeSubType", c.PrizeSubType);
        w.Float("PositionX", c.PositionX);
        w.Float("PositionY", c.PositionY);
        w.Float("PositionZ", c.PositionZ);
        w.Float("RotationX", c.RotationX);
        w.Float("RotationY", c.RotationY);
        w.Float("RotationZ", c.RotationZ);
        w.Float("RotationW", c.RotationW);
        w.Close('}');
    }
    w.Close(']');
    w.Text("Level", data.Level);
    w.Text("CoinsCount", data.CoinsCount);
    w.Text("Score", data.Score);
    w.Item("PrizeCollection");
    // Null keeps an absent collection apart from an empty one; when read, it is passed over
    // silently and RepairPrizes supplies a new collection.
    if (!data.PrizeCollection) {
        w.Raw("null");
    } else {
        w.Open('{');
        w.Item("SubTypeList");
        w.Open('[');
        for (const PrizeSubTypelist& set : data.PrizeCollection->SubTypeList) {
            w.Item();
            w.Open('{');
            w.Int("SubType1List", set.SubType1List);
            w.Int("SubType2List", set.SubType2List);
            w.Int("SubType3List", set.SubType3List);
            w.Int("SubType4List", set.SubType4List);
            w.Close('}');
        }
        w.Close(']');
        w.Close('}');
    }
    // A record always carries the moment of saving; one made by hand without it says so with null.
    w.Text("LastExitTime", data.LastExitTime);
    w.Bool("Notification", data.Notification);
    w.Close('}');
    return w.Take();
}

std::optional<UserData> ParseUserDataText(std::string_view text, Log& log, std::string* error) {
    std::vector<OversizedNumber> oversized;
    // The JSON library throws on a number past a double's range, so a single 1e400 would cost the
    // whole table. Such numbers are replaced beforehand and collected for the warnings below.
    const std::string json = SaturateJsonNumbers(text, &oversized);
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        if (error) *error = std::string("not a JSON object but ") + root.type_name();
        return std::nullopt;
    }

    // Reported once the text has proved to be a JSON object, so a rejected file gives its single
    // reason and no warnings about a table that is not used.
    for (const OversizedNumber& n : oversized)
        log.Warning(std::string(kFile) + ": the number " + Shown(n.text) + " at byte " + std::to_string(n.offset) +
                    " is too large to read; the largest number is read in its place");

    Reader r(log);
    UserData d;
    const std::string top;
    r.Bool(root, "Mute", d.Mute, top);
    r.Bool(root, "IsFirstPlay", d.IsFirstPlay, top);
    r.Float(root, "PauseTime", d.PauseTime, top);
    if (auto it = root.find("Coins"); it != root.end()) {
        if (!it->is_array()) {
            r.Warn("\"Coins\"", "is not an array");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& coin = (*it)[i];
                if (!coin.is_object()) {
                    r.Warn("coin " + std::to_string(i), "is not an object");
                    // No placeholder is kept, as a coin's place carries no meaning, unlike a prize
                    // set's. Later coins move up: if entry 1 of three is bad, entry 2 becomes
                    // index 1, and that is the number RepairUserData's warnings show.
                    continue;
                }
                d.Coins.push_back(r.Coin(coin, i));
            }
        }
    }
    // The three counts are taken over as text, unchecked; a null or missing one may leave the
    // field absent, which RepairCountField handles.
    r.CountText(root, "Level", d.Level);
    r.CountText(root, "CoinsCount", d.CoinsCount);
    r.CountText(root, "Score", d.Score);
    if (auto it = root.find("PrizeCollection"); it != root.end()) {
        if (it->is_object())
            d.PrizeCollection = r.Prizes(*it);
        else if (!it->is_null())
            r.Warn("\"PrizeCollection\"", "is not an object");
    }
    r.Text(root, "LastExitTime", d.LastExitTime, top);
    r.Bool(root, "Notification", d.Notification, top);
    return d;
}

namespace {

using Warn = std::function<void(const std::string&)>;

// A count the new player's value stands in for when there is no whole number to go on.
void RepairCountField(std::optional<std::string>& field, std::string_view name, std::string_view fresh, int64_t max,
                      const Warn& warn) {
    const std::string what = "\"" + std::string(name) + "\"";
    // This wording stands when the field is absent; when there is a text, RepairCount replaces it
    // with its own reason before returning nothing.
    std::string problem = "is missing";
    if (field)
        if (auto read = RepairCount(*field, max, what, warn, &problem)) {
            field = std::move(read);
            return;
        }
    warn(what + " " + problem + "; the new player's \"" + std::string(fresh) + "\" is used");
    field = std::string(fresh);
}

// "score/level end": a level end that cannot be read goes, and the score manager works it out
// anew from the level.
void RepairScore(std::optional<std::string>& score, std::string_view name, const Warn& warn) {
    const size_t slash = score ? score->find('/') : std::string::npos;
    // Without a slash there is just the score, which is repaired like any other count.
    if (slash == std::string::npos) {
        RepairCountField(score, name, kNewScore, kMaxCount, warn);
        return;
    }
    const std::string text = *score;
    const std::string what = "\"" + std::string(name) + "\" " + Shown(text);
    std::string problem;
    // The halves are repaired separately, so one can survive the other. With counts in range,
    // "120/500" stays as it is and "120/abc" becomes "120". "abc/500" becomes the new player's
    // score and loses its level end, which belonged to a score no longer known. Just the first
    // slash splits, so in "1/2/3" the end "2/3" is no number and "1" remains.
    std::optional<std::string> points =
        RepairCount(text.substr(0, slash), kMaxCount, what + ": the score", warn, &problem);
    if (!points) {
        warn(what + ": the score " + problem + "; the new player's \"" + std::string(kNewScore) + "\" is used");
        score = std::string(kNewScore);
    } else if (auto end = RepairCount(text.substr(slash + 1), kMaxCount, what + ": the level end", warn, &problem)) {
        score = *points + "/" + *end;
    } else {
        warn(what + ": the level end " + problem + "; it is worked out anew from the level");
        score = *points;
    }
}

// A coin that cannot be put back as it was is skipped; an all-zero rotation becomes none.
bool RepairCoin(CoinData& c, size_t i, const Warn& warn) {
    const std::string which = "coin " + std::to_string(i) + " (\"" + c.CoinName + "\")";
    if (!IsValidCoinType(c.CoinType)) {
        warn(which + " has an unknown kind " + std::to_string(c.CoinType) + "; skipped");
        return false;
    }
    // Both indices are checked even for kinds that may not use them, so later code can index the
    // prize sets and pieces with what is kept.
    if (c.PrizeType < 0 || c.PrizeType >= kPrizeSets || c.PrizeSubType < 0 || c.PrizeSubType >= kPrizePieces) {
        warn(which + " has a prize index out of range (" + std::to_string(c.PrizeType) + ", " +
             std::to_string(c.PrizeSubType) + "); skipped");
        return false;
    }
    const float values[] = {c.PositionX, c.PositionY, c.PositionZ, c.RotationX, c.RotationY, c.RotationZ, c.RotationW};
    bool finite = true;
    // This has to come before the length test: a NaN makes every comparison false, so len2 < 1e-12
    // would let it through.
    for (float v : values) finite = finite && std::isfinite(v);
    if (!finite) {
        warn(which + " has a position or rotation that is not a finite number; skipped");
        return false;
    }
    // Summed in double because squares of floats can leave the float range: 1e30 squared would be
    // infinite and 1e-25 squared would be zero.
    const double len2 = double(c.RotationX) * c.RotationX + double(c.RotationY) * c.RotationY +
                        double(c.RotationZ) * c.RotationZ + double(c.RotationW) * c.RotationW;
    // The bound is on the squared length, so it catches lengths below 1e-6. Four components of
    // 1e-7 give 4e-14 and are replaced by (0, 0, 0, 1), the quaternion that turns nothing. A
    // longer rotation is kept as stored and is not normalised here.
    if (len2 < 1e-12) {
        warn(which + " has an all-zero rotation; no rotation is used");
        c.RotationX = c.RotationY = c.RotationZ = 0;
        c.RotationW = 1;
    }
    return true;
}

// Counts kept within 0..kMaxPieceCount and exactly ten sets.
void RepairPrizes(std::shared_ptr<PrizeRootTypeList>& collection, const Warn& warn) {
    if (!collection) {
        warn("\"PrizeCollection\" is missing; an empty collection is used");
        collection = std::make_shared<PrizeRootTypeList>();
    }
    auto& sets = collection->SubTypeList;
    for (size_t i = 0; i < sets.size(); ++i)
        for (int k = 0; k < kPrizePieces; ++k) {
            int32_t& n = *sets[i].Count(k);
            // Each count is repaired by itself, so one bad number does not cost the set its
            // others: -4 becomes 0, and one above the bound becomes kMaxPieceCount.
            if (n >= 0 && n <= kMaxPieceCount) continue;
            warn("prize set " + std::to_string(i) + " piece " + std::to_string(k) + " count " + std::to_string(n) +
                 " is out of range; " + (n < 0 ? "0" : std::to_string(kMaxPieceCount)) + " is used");
            n = n < 0 ? 0 : kMaxPieceCount;
        }
    if (sets.size() < static_cast<size_t>(kPrizeSets)) {
        warn("\"PrizeCollection\" holds " + std::to_string(sets.size()) + " sets; empty ones are added up to " +
             std::to_string(kPrizeSets));
        collection->Pad();
    } else if (sets.size() > static_cast<size_t>(kPrizeSets)) {
        warn("\"PrizeCollection\" holds " + std::to_string(sets.size()) + " sets; those past " +
             std::to_string(kPrizeSets) + " are dropped");
        // Cut from the end, so the sets that stay keep their indices and with them their meaning.
        sets.resize(static_cast<size_t>(kPrizeSets));
    }
}

}  // namespace

// Changes the record in place until each value can be used without further checks, and never
// fails: what cannot be saved gets a new player's value or is left out, with a warning. The source
// supplies the file name and the names of the count members for those warnings, so records from
// differently named stores can share this repair.
void RepairUserData(UserData& data, Log& log, const RecordSource& source) {
    const Warn warn = [&](const std::string& what) { log.Warning(std::string(source.file) + ": " + what); };
    RepairCountField(data.Level, source.level, kNewLevel, kMaxLevel, warn);
    RepairCountField(data.CoinsCount, source.purse, kNewPurse, kMaxCount, warn);
    RepairScore(data.Score, source.score, warn);
    if (!std::isfinite(data.PauseTime)) {
        warn("\"PauseTime\" is not a finite number; 0 is used");
        data.PauseTime = 0;
    }
    std::vector<CoinData> kept;
    kept.reserve(data.Coins.size());
    // The survivors move to a new list in their old order. The index passed along is the one
    // before removal, so the numbers in the warnings do not shift when an earlier coin is dropped.
    for (size_t i = 0; i < data.Coins.size(); ++i)
        if (RepairCoin(data.Coins[i], i, warn)) kept.push_back(std::move(data.Coins[i]));
    data.Coins = std::move(kept);
    RepairPrizes(data.PrizeCollection, warn);
}

}  // namespace bt::game
