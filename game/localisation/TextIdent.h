// Puts a fixed text into its object's text display whenever the object is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bt {
class Text;
}

namespace bt::game {

class Localisation;

class TextIdent : public Cloneable<TextIdent, Behaviour> {
public:
    std::string Text;  // set in the scene; the only field read

    std::vector<std::string> ListText;
    int RootIndex = 0;
    int TextIndex = 0;
    std::string resultRoot;
    std::string rezultText;

    void Awake() override;
    void OnEnable() override;

private:
    bt::Text* display_ = nullptr;  // the object's own text display, when it has one
    Localisation* localisation = nullptr;
};

}  // namespace bt::game
