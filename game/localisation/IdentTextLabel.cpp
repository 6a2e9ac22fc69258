// Lookups walk only the direct children of the document element; comments count as entries.
#include "game/localisation/IdentTextLabel.h"

#include <pugixml.hpp>

#include "engine/gui/Text.h"
#include "engine/platform/App.h"

namespace bt::game {
namespace {

void InnerText(const pugi::xml_node& node, std::string& out) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata || node.type() == pugi::node_comment) {
        out += node.value();
        return;
    }
    for (pugi::xml_node child : node.children()) InnerText(child, out);
}

}  // namespace

IdentTextLabel::IdentTextLabel() = default;
IdentTextLabel::IdentTextLabel(const IdentTextLabel& other)
    : Cloneable(other),
      ListText(other.ListText),
      RootIndex(other.RootIndex),
      TextIndex(other.TextIndex),
      resultRoot(other.resultRoot),
      rezultText(other.rezultText) {}
IdentTextLabel::~IdentTextLabel() = default;

bool IdentTextLabel::Loaded() const { return loaded_; }

void IdentTextLabel::Load_XML() {
    if (loaded_) return;
    auto doc = std::make_unique<pugi::xml_document>();
    auto path = app().Services().StreamingAssetsFolder() / "LocalBase.xml";
    // Comments are entries too, so the parser must keep them.
    pugi::xml_parse_result result = doc->load_file(path.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!result) {
        log().Warning("LocalBase.xml: " + std::string(result.description()) + " (" + path.string() + ")");
        return;  // the next request tries again
    }
    textXML = std::move(doc);
    loaded_ = true;
}

std::optional<std::string> IdentTextLabel::RecurseXMLDocument(const pugi::xml_node* root, std::string_view rootNode,
                                                              int index) {
    if (!root || !*root) return std::nullopt;
    if (!root->first_child()) return std::string();
    for (pugi::xml_node group : root->children()) {
        if (group.type() != pugi::node_element || rootNode != group.name()) continue;
        int i = 0;
        for (pugi::xml_node entry : group.children()) {
            if (entry.type() == pugi::node_pcdata &&
                std::string_view(entry.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
                continue;  // whitespace between elements is not an entry
            if (i++ == index) {
                std::string text;
                InnerText(entry, text);
                return text;
            }
        }
        return std::string();  // past the last entry: an empty display
    }
    return std::string();
}

void IdentTextLabel::SetText(int index) {
    Load_XML();
    if (!loaded_) return;
    pugi::xml_node element = textXML->document_element();
    auto text = RecurseXMLDocument(&element, resultRoot, index);
    if (!text) return;
    if (auto* label = gameObject().GetComponent<Text>()) label->text = *text;
}

}  // namespace bt::game
