// An object without a text display is simply left alone.
#include "game/localisation/TextIdent.h"

#include "engine/gui/Text.h"
#include "game/localisation/Localisation.h"

namespace bt::game {

void TextIdent::Awake() { localisation = FindObjectOfType<Localisation>(); }

void TextIdent::OnEnable() {
    // Looked up each time: a copied object must not write into the original's display.
    display_ = gameObject().GetComponent<bt::Text>();
    if (display_) display_->text = Text;
}

}  // namespace bt::game
