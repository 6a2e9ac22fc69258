// Either loader may drive it; the first scene holds one of them.
#include "game/startup/LoadingBar.h"

#include "engine/gui/Image.h"
#include "game/startup/AsyncLoader.h"

namespace bt::game {

void LoadingBar::Update() {
    Image* fill = Fill.Get();
    if (!fill) return;
    if (auto* level = FindObjectOfType<AsyncLevelLoad>())
        fill->SetFillAmount(level->Progress());
    else if (auto* loader = FindObjectOfType<AsyncLoader>())
        fill->SetFillAmount(loader->Progress());
}

}  // namespace bt::game
