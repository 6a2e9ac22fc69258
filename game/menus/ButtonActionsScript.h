// The screen switcher of the main scene: which panels show, what each panel's buttons do (told
// apart by their object names), the one-time start purse, the rating link and the pulsing rate
// button. Buttons reach the handlers through their scene bindings (OnUiEvent).
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class ButtonActionsScript : public Cloneable<ButtonActionsScript, Behaviour> {
public:
    // The play panels, shown and hidden together, in this order.
    ObjectRef CentralUIPanel;
    ObjectRef LeftUIPanel;
    ObjectRef RightUIPanel;
    ObjectRef InfoViewPanel;
    ObjectRef CoinsShop;
    ObjectRef LevelUpViewPanel;
    ObjectRef MenuPanel;
    ObjectRef PrizeCollectPanel;
    ObjectRef PrizePanel;
    ObjectRef PrizeDownPanel;
    ObjectRef SpetialPanel;
    ObjectRef StartUIPanel;
    ObjectRef StartSalePanel;
    ObjectRef ShopAlertPanel;
    ObjectRef CoinAlertPanel;
    ObjectRef RateUsPanel;
    ObjectRef Prize_UIController;
    ObjectRef NotifButton0;
    ObjectRef NotifButton1;
    ObjectRef Help;
    ObjectRef RateusBtn;

    void Start() override;
    void Update() override;
    bool OnUiEvent(std::string_view handler, GameObject& sender) override;

    void StartUIPanelButton();
    void StartSalePanelButtons(GameObject& Btn);
    void RightUIPanelButtons(GameObject& Btn);
    void LeftUIPanelButtons(GameObject& Btn);
    void CoinsShopButtons(GameObject& Btn);
    void ShopAlertButtons(GameObject& Btn);
    void MenuPanelButtons(GameObject& Btn);
    void SpetialPanelButtons(GameObject& Btn);
    void PrizePanelButtons(GameObject& Btn);
    void RateUsPanelButtons(GameObject& Btn);
    void RateBtn();
    void setStartupCoins();

    // The button handlers take no sender when bound without one.
    void StartUIPanelButtonFrom(GameObject&) { StartUIPanelButton(); }
    void RateBtnFrom(GameObject&) { RateBtn(); }

private:
    void ShowPlayPanels(bool show);
    void OpenStorePage();
};

// A button kind of the scene whose press does nothing through it.
class ButtonAction : public Cloneable<ButtonAction, Behaviour> {
public:
    enum class ButtonInit : int32_t { AddGC_Data = 0, ListGC_Data = 1, FB_PostMessage = 2 };
    ButtonInit buttonInit = ButtonInit::AddGC_Data;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &ButtonAction::SetPress}});
    }
    void SetPress() {}
};

}  // namespace bt::game
