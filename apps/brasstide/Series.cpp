// Frame-by-frame purse accounting. Coins paid into the purse ("paid") are every rise of the
// purse that is not one of these: a coin dropped (it costs one), regeneration (its cue,
// Sound_Regeneration, plays with each coin), the start purse ("N Coins rewarded at Start.") and
// the credit for time away ("== Cnt =N"). Won coins, bonuses, prize sales and wheel pay-outs
// are what is left.
#include "apps/brasstide/Series.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/table/GameManager.h"
#include "game/table/TextFormat.h"

namespace bt::runner {
namespace {

constexpr std::string_view kRegenerationCue = "Sound_Regeneration";

// "170 Coins rewarded at Start." -> 170; "== Cnt =3" -> 3.
std::optional<int> NumberIn(std::string_view text, std::string_view before, std::string_view after) {
    if (text.size() < before.size() + after.size() || text.substr(0, before.size()) != before ||
        text.substr(text.size() - after.size()) != after)
        return std::nullopt;
    int n = 0;
    if (!game::TryParseInt(text.substr(before.size(), text.size() - before.size() - after.size()), n))
        return std::nullopt;
    return n;
}

}  // namespace

struct SeriesWriter::Totals {
    // Credits the log tells of since the last frame.
    int granted = 0, away = 0;
    // Running figures.
    bool baseline = false;
    int warmup = 0;  // frames the table has been up: the restore may still set the purse
    int purse = 0, dropped = 0, regenCues = 0, prizesHeld = 0;
    int64_t paid = 0, regenerated = 0, grants = 0, awayCredit = 0, prizes = 0;
    double emptyAt = -1;
    int lastSecond = 0;
};

SeriesWriter::SeriesWriter(App& app) : app_(app), totals_(std::make_shared<Totals>()) {
    std::weak_ptr<Totals> weak = totals_;
    app.log.AddSink([weak](const LogEntry& e) {
        auto t = weak.lock();
        if (!t || e.level != LogLevel::Info) return;
        if (auto n = NumberIn(e.text, "", " Coins rewarded at Start.")) t->granted += *n;
        if (auto n = NumberIn(e.text, "== Cnt =", "")) t->away += *n;
    });
}

SeriesWriter::~SeriesWriter() = default;

void SeriesWriter::AfterFrame() {
    Totals& t = *totals_;
    auto* score = game::ScoreManager::instance;
    auto* gm = game::GameManager::instance;
    int purse = 0, level = 0;
    if (!score || !gm || !score->CoinsCount || !game::TryParseInt(score->CoinsCount->text, purse)) {
        t.granted = t.away = 0;
        return;  // no table yet (the loader), or between scenes
    }
    if (score->Level) game::TryParseInt(score->Level->text, level);
    int held = 0;
    for (const auto& set : game::PrizeManager::GetPrizeCollection().SubTypeList)
        held += set.SubType1List + set.SubType2List + set.SubType3List + set.SubType4List;
    const int regenCues = app_.audio().PlayedCount(kRegenerationCue);

    if (t.warmup < 2) {
        // The first frames of the table set its purse from the save: that is no credit.
        ++t.warmup;
        t.grants += t.granted;
        t.awayCredit += t.away;
    } else {
        const int regen = regenCues - t.regenCues;
        const int spent = gm->counts.dropped - t.dropped;
        t.paid += (purse - t.purse) + spent - regen - t.granted - t.away;
        t.regenerated += regen;
        t.grants += t.granted;
        t.awayCredit += t.away;
        if (held > t.prizesHeld) t.prizes += held - t.prizesHeld;
    }
    t.granted = t.away = 0;
    t.purse = purse;
    t.dropped = gm->counts.dropped;
    t.regenCues = regenCues;
    t.prizesHeld = held;
    const double now = app_.clock.Time();
    if (purse <= 0 && t.emptyAt < 0 && t.warmup >= 2) t.emptyAt = now;

    const int second = static_cast<int>(std::floor(now + 1e-9));
    if (second <= t.lastSecond) return;
    t.lastSecond = second;
    nlohmann::json line = {
        {"t", second},           {"purse", purse},
        {"level", level},        {"dropped", gm->counts.dropped},
        {"won", gm->counts.won}, {"lost", gm->counts.lost},
        {"paid", t.paid},        {"regenerated", t.regenerated},
        {"granted", t.grants},   {"away_credit", t.awayCredit},
        {"prizes", t.prizes},    {"empty_at", t.emptyAt < 0 ? nlohmann::json(nullptr) : nlohmann::json(t.emptyAt)}};
    lines_ += line.dump() + "\n";
}

bool SeriesWriter::Write(const std::filesystem::path& file, std::string* error) const {
    return WriteFileAtomic(file, lines_, error);
}

}  // namespace bt::runner
