// Prize drops, collection and sales.
#include "game/progression/PrizeManager.h"

#include <charconv>

#include "engine/platform/App.h"
#include "game/menus/InitPrizePanelData.h"
#include "game/menus/PrizeCollectView.h"
#include "game/progression/ScoreManager.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {

// Drops prize pieces onto the table, counts the won ones and turns them back into purse coins. A
// random drop passes a cap, a timer and a chance check, finds its template by set and piece
// number, and hands the copy to the game manager, whose coin list is also what the cap is measured
// on. Won pieces go into one static list, and a sale takes a piece out and pays by its set. Drops
// number sets and pieces from 1, while the collection and sales number them from 0.
PrizeManager* PrizeManager::instance = nullptr;
std::shared_ptr<PrizeRootTypeList> PrizeManager::prizeList;

// Works before any Awake has run, since the list is made on demand. Padding on each call covers a
// shorter list handed in through SetPrizeCollection. The reference holds only until prizeList is
// replaced.
PrizeRootTypeList& PrizeManager::GetPrizeCollection() {
    if (!prizeList) prizeList = std::make_shared<PrizeRootTypeList>();
    prizeList->Pad();
    return *prizeList;
}

void PrizeManager::Awake() {
    instance = this;
    gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager is not found!");
    coinManager = scene().FindObjectOfType<CoinManager>();
    if (!coinManager) log().Error("CoinManager  is not found!");
    if (!PrizeGeneratePoint) log().Error("PrizeGeneratePoint is not assigned!");
    if (!CollectView) log().Error("PrizeCollectView is not assigned!");
    // A filled list is kept, so pieces won before a table reload survive it.
    if (!prizeList || prizeList->SubTypeList.empty()) prizeList = std::make_shared<PrizeRootTypeList>();
}

void PrizeManager::OnDestroy() {
    // Another manager may have taken the pointer in its own Awake; clearing it then would cut off
    // the live one.
    if (instance == this) instance = nullptr;
}

bool PrizeManager::OnMessage(std::string_view name) {
    return Dispatch(*this, name, {{"ViewWeel", &PrizeManager::ViewWeel}});
}

ObjectRef* PrizeManager::TemplateField(std::string_view name) {
    // "Prize" + set (1..10) + "_" + piece (1..4)
    if (name.substr(0, 5) != "Prize") return nullptr;
    name.remove_prefix(5);
    auto underscore = name.find('_');
    if (underscore == std::string_view::npos) return nullptr;
    int set = 0, piece = 0;
    auto a = name.substr(0, underscore), b = name.substr(underscore + 1);
    // The end pointer must reach the end of the text, which turns away "3x"; an empty text would
    // pass that test, hence its own check. A number too big for int leaves 0 behind and fails the
    // range check below.
    if (std::from_chars(a.data(), a.data() + a.size(), set).ptr != a.data() + a.size() || a.empty()) return nullptr;
    if (std::from_chars(b.data(), b.data() + b.size(), piece).ptr != b.data() + b.size() || b.empty()) return nullptr;
    if (set < 1 || set > 10 || piece < 1 || piece > 4 || a[0] == '0' || b[0] == '0') return nullptr;
    // Prize3_2 gives (3 - 1) * 4 + (2 - 1) = 9.
    return &Prize[static_cast<size_t>((set - 1) * 4 + (piece - 1))];
}

void PrizeManager::GenerateRandomPrize() {
    GameManager* gm = gameManager.Get();
    Settings defaults;
    const Settings& settings = gm ? gm->settings : defaults;
    if (PrizeCount() >= settings.MaxPrizeCount) return;
    if (!(Time() > lastTimeGenerate + settings.GenerateTimeInteral)) return;
    // The timer restarts before the chance is rolled, so a failed roll uses up the interval too.
    lastTimeGenerate = Time();
    int set = app().random.Range(1, 11);
    int piece = app().random.Range(1, 5);
    float border = gm ? gm->randomizer.BorderCreatePrize : Randomizer{}.BorderCreatePrize;
    if (!(app().random.Value() > border)) return;
    GameObject* point = PrizeGeneratePoint.Get();
    glm::vec3 pos = point ? point->transform().Position() : glm::vec3(0.0f);
    glm::quat rot = point ? point->transform().Rotation() : glm::quat(1, 0, 0, 0);
    GenerateTypePrize(set, piece, pos, rot);
}

void PrizeManager::GenerateTypePrize(int i_prizetype, int i_subtype, const glm::vec3& pos, const glm::quat& rot) {
    ObjectRef* field = TemplateField("Prize" + std::to_string(i_prizetype) + "_" + std::to_string(i_subtype));
    GameObject* templ = field ? field->Get() : nullptr;
    if (!templ) return;
    GameObject& copy = scene().Instantiate(*templ, pos, rot, &gameObject());
    auto* coin = copy.GetComponent<CoinBase>();
    if (!coin) return;
    if (GameManager* gm = gameManager.Get()) gm->AddCon(coin);
    if (SoundManager::instance)
        SoundManager::instance->PlayPointSound(SoundType::Sound_PrizeGenerated, copy.transform().Position());
}

int PrizeManager::PrizeCount() const {
    GameManager* gm = gameManager.Get();
    if (!gm) return 0;
    int n = 0;
    for (CoinBase* c : gm->Coins())
        if (c->cointType == CoinType::CoinPrize) ++n;
    return n;
}

void PrizeManager::AddPrizeToList(CoinBase* coin) {
    if (PrizeCollectView* view = CollectView.Get()) {
        // A view already on screen keeps the piece it shows; the new one is still counted below.
        if (!view->gameObject().ActiveSelf()) {
            view->gameObject().SetActive(true);
            view->VievPrizeTexture(static_cast<int>(coin->prizeType) + 1, &coin->gameObject());
        }
    }
    AddPrize(coin);
}

void PrizeManager::AddPrize(CoinBase* coin) {
    auto& list = GetPrizeCollection();
    int set = static_cast<int>(coin->prizeType);
    if (set < 0 || set >= static_cast<int>(list.SubTypeList.size())) return;
    int32_t* count = list.SubTypeList[static_cast<size_t>(set)].Count(static_cast<int>(coin->prizeSubType));
    // A count stops at 4: a fifth piece of the same kind leaves the collection unchanged.
    if (!count || *count > 3) return;
    ++*count;
    if (GetListPrizeCount() % 4 == 0) RoulettePlay();
}

// Pays only after a piece was really taken out, so selling a kind with count 0 adds no coins.
void PrizeManager::RemovePrize(int type, int subtype) {
    auto& list = GetPrizeCollection();
    if (type < 0 || type >= static_cast<int>(list.SubTypeList.size())) return;
    int32_t* count = list.SubTypeList[static_cast<size_t>(type)].Count(subtype);
    if (!count || *count < 1) return;
    --*count;
    AddCoinsCount(type);
}

void PrizeManager::AddCoinsCount(int type) {
    // The range check keeps the index inside the ten prices; set 0 pays 2 coins, set 7 pays 9.
    if (!ScoreManager::instance || type < 0 || type > 9) return;
    ScoreManager::instance->SetPartyCoinsCount(kPrices[type]);
}

void PrizeManager::SellPrize(int type, int subtype) {
    RemovePrize(type, subtype);
    if (InitPrizePanelData* panel = InitPrizePanelData::instance) {
        panel->Init();
        panel->IdentSelectedPrize(type, subtype, nullptr, "");
    }
}

int PrizeManager::GetListPrizeCount() const {
    // Counts without creating the list, unlike GetPrizeCollection.
    if (!prizeList) return 0;
    int sum = 0;
    for (const auto& set : prizeList->SubTypeList)
        sum += set.SubType1List + set.SubType2List + set.SubType3List + set.SubType4List;
    return sum;
}

void PrizeManager::showBonus() {
    log().Info("********forspinwheel****");
    RoulettePlay();
}

}  // namespace bt::game
