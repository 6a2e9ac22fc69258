// The prize panel: counts of every piece, complete-set markers, the selected piece with its large
// picture and its set's text, and the sell button.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/progression/PrizeCollection.h"

namespace bt {
class Image;
}

namespace bt::game {

class PrizeManager;

struct ItemPanel {
    std::array<ObjectRef, 4> Subtype;                // Subtype1..4: objects with a count label
    std::array<ObjectRef, 4> BackgrountSubtypeText;  // highlight behind each piece's count
    std::array<ObjectRef, 6> Bonus;                  // complete-set markers Bonus1..6
};

struct ItemPanelCollection {
    std::array<ItemPanel, 10> itemPanel;
};

class IdentPrizeInPanel;

struct ItemPrize {
    std::vector<Ref<IdentPrizeInPanel>> data;
};

// The sell button's component: which piece a press sells.
class SellPrize : public Cloneable<SellPrize, Behaviour> {
public:
    int Type = 0;
    int SubType = 0;
    void SetPress();
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &SellPrize::SetPress}});
    }
};

class InitPrizePanelData : public Cloneable<InitPrizePanelData, Behaviour> {
public:
    static InitPrizePanelData* instance;

    std::array<std::string, 40> prizesImages;  // index 4 * (set - 1) + (piece - 1)
    ItemPanelCollection itemPanelCollection;
    std::vector<ItemPrize> itemPrizes;
    PrizeRootTypeList prizeTypeList;
    Ref<Image> DrawText;
    float maxCameraZpos = 124;      // unused
    float maxControllerYpos = 400;  // unused
    ObjectRef viewTextBackground;
    ObjectRef ViewText;
    ObjectRef SellButton;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void DisableBonus();
    void IdentSelectedPrize(int type, int subType, Transform* trPrize, std::string_view ImgName);
    void SetPrizeScreen(std::string_view name);
    // Picture index for a piece object's name ("1G3", "10G4"); -1 when the name names none.
    static int PictureIndexForName(std::string_view name);

private:
    Ref<PrizeManager> prizeManager;
};

// A tappable piece on the panel.
class IdentPrizeInPanel : public Cloneable<IdentPrizeInPanel, Behaviour> {
public:
    int prizeType = 0;     // 0..9
    int prizeSubType = 0;  // 0..3
    bool fSet = false;     // unused
    void OnMouseDown();    // the piece was tapped

    // On the panel each piece is a screen button; its press is the tap.
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &IdentPrizeInPanel::OnMouseDown}});
    }
};

// Two objects of the prize screens that follow the visibility of this one.
class OnPrizePanelScript : public Cloneable<OnPrizePanelScript, Behaviour> {
public:
    ObjectRef PrizePanel1;
    ObjectRef PrizePanel3;

    void OnEnable() override;
    void OnDisable() override;
};

// Fills the legacy text on its object with the prize announcement; nothing in the game calls it.
class InitPrizeText : public Cloneable<InitPrizeText, Behaviour> {
public:
    void SetText();
};

}  // namespace bt::game
