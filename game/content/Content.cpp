// Registering the game's content with the app.
#include "game/content/Content.h"

#include "engine/platform/App.h"
#include "game/content/SoundCues.h"
#include "game/content/TableMaterials.h"

namespace bt::game {

void RegisterContent(App& app) {
    app.SetMaterials(TableMaterials());
    app.SetCues(SoundCues());
    app.overlayLine = OverlayLine;
}

std::string OverlayLine(const RenderStats& stats) { return "coins " + std::to_string(stats.Tagged(kCoinMaterialTag)); }

}  // namespace bt::game
