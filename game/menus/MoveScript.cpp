// Rises by frame time x speed; x and z stay.
#include "game/menus/MoveScript.h"

#include "engine/core/Clock.h"
#include "game/menus/InfoViewPanel.h"

namespace bt::game {

bool InfoViewPanel::g_fShow = true;

void moveScript::Update() {
    glm::vec3 p = transform().Position();
    p.y += static_cast<float>(scene().clock().DeltaTime()) * speed;
    transform().SetPosition(p);
}

}  // namespace bt::game
