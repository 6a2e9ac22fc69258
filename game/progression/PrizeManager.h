// Prize pieces: random drops onto the table, the collection of won pieces, and selling them back.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "game/progression/PrizeCollection.h"
#include "game/table/Types.h"

namespace bt::game {

class CoinBase;
class CoinManager;
class GameManager;
class PrizeCollectView;

class PrizeManager : public Cloneable<PrizeManager, Behaviour> {
public:
    static PrizeManager* instance;
    static std::shared_ptr<PrizeRootTypeList> prizeList;  // outlives the scene

    ObjectRef PrizeGeneratePoint;
    std::array<ObjectRef, 40> Prize;  // Prize1_1 .. Prize10_4, index (set-1)*4 + (piece-1)
    Ref<PrizeCollectView> CollectView;
    ObjectRef SpinWeel;  // unused
    double lastTimeGenerate = 0;

    void Awake() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name) override;

    // The template field of a name like "Prize3_2"; null for a name that is not one of them.
    ObjectRef* TemplateField(std::string_view name);

    void GenerateRandomPrize();
    void GenerateTypePrize(int i_prizetype, int i_subtype, const glm::vec3& pos, const glm::quat& rot);
    int PrizeCount() const;
    void AddPrizeToList(CoinBase* coin);
    void AddPrize(CoinBase* coin);
    void RemovePrize(int type, int subtype);
    void AddCoinsCount(int type);
    void SellPrize(int type, int subtype);
    int GetListPrizeCount() const;
    int GetSubTypeCount(int, int) const { return 0; }
    void RoulettePlay() { Invoke("ViewWeel", 1.5); }
    void ViewWeel() {}  // the wheel opens from its own button
    void showBonus();
    static void SetPrizeCollection(std::shared_ptr<PrizeRootTypeList> sourceList) { prizeList = std::move(sourceList); }
    static PrizeRootTypeList& GetPrizeCollection();

    static constexpr int kPrices[10] = {2, 3, 4, 5, 6, 7, 8, 9, 6, 6};

private:
    Ref<GameManager> gameManager;
    Ref<CoinManager> coinManager;
};

}  // namespace bt::game
