// A text label filled from the text table "LocalBase.xml" (streaming assets) by group name and
// index. Each label loads its own copy of the table at its first SetText and keeps it; a file
// that cannot be read leaves the display as it was and is tried again at the next SetText.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Behaviour.h"

namespace bt::game {

class IdentTextLabel : public Cloneable<IdentTextLabel, Behaviour> {
public:
    static constexpr const char* kFileName = "LocalBase.xml";

    IdentTextLabel();
    IdentTextLabel(const IdentTextLabel& other);  // a copy loads its own table
    ~IdentTextLabel() override;

    std::vector<std::string> ListText;  // unused by the lookup
    int RootIndex = 0;                  // unused by the lookup
    int TextIndex = 0;                  // unused by the lookup
    std::string resultRoot;             // the group name, matched exactly
    std::string rezultText;             // unused by the lookup

    void Load_XML();
    // The inner text of entry `index` of the first child of `root` named `rootNode`; nothing when
    // `root` is absent, the empty string when the group or the entry is missing.
    static std::optional<std::string> RecurseXMLDocument(pugi::xml_node root, std::string_view rootNode, int index);
    // Loads the table if needed and shows entry `index` of `resultRoot` on this object's Text. A
    // missing group or entry empties the display and logs an error naming it.
    void SetText(int index);
    bool Loaded() const { return static_cast<bool>(root); }

private:
    std::unique_ptr<pugi::xml_document> textXML;
    pugi::xml_node element;
    pugi::xml_node root;  // null until the table has been loaded
};

}  // namespace bt::game
