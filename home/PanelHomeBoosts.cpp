// Boosts: the offer popups, the rewarded requests, the timed boost routines.
#include "home/PanelHome.h"

#include "engine/Log.h"

void PanelHome::ShowPopupAutoclick() { engine::Log::Info("PanelHome: the auto-click offer is not built yet"); }
void PanelHome::ShowPopupDoubleGain() { engine::Log::Info("PanelHome: the double-gain offer is not built yet"); }
void PanelHome::ShowPopupDoubleHand() { engine::Log::Info("PanelHome: the double-hand offer is not built yet"); }
