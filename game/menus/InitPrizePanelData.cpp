// Prize panel refreshes read the collection afresh every time: the panel keeps no counts.
#include "game/menus/InitPrizePanelData.h"

#include <algorithm>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/localisation/IdentTextLabel.h"
#include "game/progression/PrizeManager.h"
#include "game/table/GameManager.h"

namespace bt::game {

// Set in Awake and cleared in OnDestroy; clicks on the prizes reach the panel through it, so users
// test it for null.
InitPrizePanelData* InitPrizePanelData::instance = nullptr;

// Sells the piece that IdentSelectedPrize last wrote into this button.
void SellPrize::SetPress() {
    if (PrizeManager::instance) PrizeManager::instance->SellPrize(Type, SubType);
}

void InitPrizePanelData::Awake() {
    instance = this;
    prizeManager = scene().FindObjectOfType<PrizeManager>();
    if (!prizeManager) log().Error("PrizeManager is not found!");
}

// Clears the pointer only if it is still this panel's own, so a panel that woke later keeps its
// place.
void InitPrizePanelData::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Each showing refreshes the counts and selects set 0, piece 0. The picture is chosen by the first
// prize object's name; if there is none, the name is empty and the picture stays as it was.
void InitPrizePanelData::OnEnable() {
    Init();
    std::string firstName;
    if (!itemPrizes.empty() && !itemPrizes[0].data.empty())
        if (IdentPrizeInPanel* first = itemPrizes[0].data[0].Get()) firstName = first->gameObject().name;
    IdentSelectedPrize(0, 0, nullptr, firstName);
    transform().localPosition = glm::vec3(0.0f);
}

void InitPrizePanelData::Start() {
    Init();
    if (GameManager::instance) GameManager::instance->gameMode = GameMode::ViewMenu;
}

void InitPrizePanelData::OnDisable() {
    if (GameManager::instance) GameManager::instance->gameMode = GameMode::Playing;
    DisableBonus();
}

void InitPrizePanelData::DisableBonus() {
    for (auto& row : itemPanelCollection.itemPanel)
        for (auto& marker : row.Bonus)
            if (GameObject* m = marker.Get()) m->SetActive(false);
}

// A set's bonus markers show how many full sets of four are held, which is the smallest of the
// four counts: 3, 1, 4 and 2 light one marker. The markers are cleared first because the loop
// below only switches them on.
void InitPrizePanelData::Init() {
    DisableBonus();
    prizeTypeList = PrizeManager::GetPrizeCollection();
    for (size_t set = 0; set < 10; ++set) {
        auto& row = itemPanelCollection.itemPanel[set];
        // Starting at 6 caps the result at the number of markers: counts of 9, 8, 7 and 7 light
        // six.
        int m = 6;
        for (int piece = 0; piece < 4; ++piece) {
            const int c = prizeTypeList.CountOf(static_cast<int>(set), piece);
            if (GameObject* o = row.Subtype[static_cast<size_t>(piece)].Get())
                if (auto* label = o->GetComponentInChildren<Text>()) label->text = "x" + std::to_string(c);
            m = std::min(m, c);
        }
        for (int i = 0; i < m && i < 6; ++i)
            if (GameObject* marker = row.Bonus[static_cast<size_t>(i)].Get()) marker->SetActive(true);
    }
}

// Sets are 0 to 9 and pieces 0 to 3. For a pair outside that, viewTextBackground keeps its old
// value, so the former highlight comes back on, and the count stays 0, which hides the sell
// button.
void InitPrizePanelData::IdentSelectedPrize(int type, int subType, Transform*, std::string_view ImgName) {
    // Must come before the reference is replaced below, or the old highlight would stay lit beside
    // the new one.
    if (GameObject* shown = viewTextBackground.Get()) shown->SetActive(false);
    int c = 0;
    if (type >= 0 && type < 10 && subType >= 0 && subType < 4) {
        viewTextBackground = itemPanelCollection.itemPanel[static_cast<size_t>(type)]
                                 .BackgrountSubtypeText[static_cast<size_t>(subType)];
        c = PrizeManager::GetPrizeCollection().CountOf(type, subType);
    }
    if (GameObject* highlight = viewTextBackground.Get()) {
        highlight->SetActive(true);
        // glm takes w first, so this is the identity: no rotation.
        highlight->transform().localRotation = glm::quat(1, 0, 0, 0);
    }
    if (GameObject* text = ViewText.Get())
        if (auto* label = text->GetComponent<IdentTextLabel>()) label->SetText(type);
    if (GameObject* sell = SellButton.Get()) {
        // A piece can be sold only while at least one is held. The button is given the pair here,
        // before it can be pressed for it.
        if (c <= 0) {
            sell->SetActive(false);
        } else {
            log().Info("== item [" + std::to_string(type) + "][" + std::to_string(subType) + "] = 1");
            sell->SetActive(true);
            if (auto* button = sell->GetComponent<SellPrize>()) {
                button->Type = type;
                button->SubType = subType;
            }
        }
    }
    SetPrizeScreen(ImgName);
}

// Reads the set, 1 to 10, from the start of the name and the piece, 1 to 4, from its last
// character, and gives an index from 0 to 39. A name starting with "3" and ending in "2" gives 4 *
// 2 + 1 = 9; "10" with a final "4" gives 39. Other names give -1.
int InitPrizePanelData::PictureIndexForName(std::string_view name) {
    if (name.empty()) return -1;
    int set = 0;
    // A leading 1 is ambiguous, so the second character decides: "1G" is set 1, "10" is set 10,
    // and "12" matches nothing.
    if (name.substr(0, 2) == "1G")
        set = 1;
    else if (name[0] >= '2' && name[0] <= '9')
        set = name[0] - '0';
    else if (name.substr(0, 2) == "10")
        set = 10;
    else
        return -1;
    char last = name.back();
    if (last < '1' || last > '4') return -1;
    return 4 * (set - 1) + (last - '1');
}

// A name without an index, or an index past the end of the pictures, leaves the present picture in
// place.
void InitPrizePanelData::SetPrizeScreen(std::string_view name) {
    int index = PictureIndexForName(name);
    if (index < 0) return;
    if (static_cast<size_t>(index) >= prizesImages.size()) return;
    if (Image* image = DrawText.Get()) image->picture = prizesImages[static_cast<size_t>(index)];
}

// Passes its own object name along with the pair, since the picture is found by name and the count
// by numbers. The log shows a piece outside 0 to 3 as its bare number.
void IdentPrizeInPanel::OnMouseDown() {
    static constexpr const char* pieceNames[4] = {"PrizeSub_1", "PrizeSub_2", "PrizeSub_3", "PrizeSub_4"};
    log().Info("Prize--" + std::to_string(prizeType) + "--" +
               (prizeSubType >= 0 && prizeSubType < 4 ? pieceNames[prizeSubType] : std::to_string(prizeSubType)));
    if (InitPrizePanelData::instance)
        InitPrizePanelData::instance->IdentSelectedPrize(prizeType, prizeSubType, &transform(), gameObject().name);
}

// Looks at each panel's own switch, not its parents', so a panel already switched on is left alone
// even under a hidden parent.
void OnPrizePanelScript::OnEnable() {
    for (const ObjectRef* ref : {&PrizePanel1, &PrizePanel3})
        if (GameObject* o = ref->Get(); o && !o->ActiveSelf()) o->SetActive(true);
}

void OnPrizePanelScript::OnDisable() {
    for (const ObjectRef* ref : {&PrizePanel1, &PrizePanel3})
        if (GameObject* o = ref->Get(); o && o->ActiveSelf()) o->SetActive(false);
}

void InitPrizeText::SetText() {
    if (auto* label = gameObject().GetComponent<Text>()) label->text = "You won XXXX prize! Collect them all";
}

}  // namespace bt::game
