// A text label filled from the text table "LocalBase.xml" by group name and index. Each label
// loads its own copy of the table on first use and keeps it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace bt::game {

class IdentTextLabel : public Cloneable<IdentTextLabel, Behaviour> {
public:
    IdentTextLabel();
    IdentTextLabel(const IdentTextLabel& other);
    ~IdentTextLabel() override;

    std::vector<std::string> ListText;  // unused by the lookup
    int RootIndex = 0;                  // unused by the lookup
    int TextIndex = 0;                  // unused by the lookup
    std::string resultRoot;             // the group name
    std::string rezultText;             // unused by the lookup

    void Load_XML();
    // The inner text of entry `index` of the group named `rootNode` under `root`; nullopt when
    // there is no table.
    static std::optional<std::string> RecurseXMLDocument(const pugi::xml_node* root, std::string_view rootNode,
                                                         int index);
    void SetText(int index);
    bool Loaded() const;

private:
    std::unique_ptr<pugi::xml_document> textXML;
    bool loaded_ = false;
};

}  // namespace bt::game
