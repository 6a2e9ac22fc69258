// The label's table is read from the streaming-assets folder, never from the packaged resource:
// a patched LocalBase.xml beside the game shows without a rebuild.
#include "game/localisation/IdentTextLabel.h"

#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/localisation/XmlTextLookup.h"

namespace bt::game {

IdentTextLabel::IdentTextLabel() = default;
IdentTextLabel::IdentTextLabel(const IdentTextLabel& other)
    : Cloneable(other),
      ListText(other.ListText),
      RootIndex(other.RootIndex),
      TextIndex(other.TextIndex),
      resultRoot(other.resultRoot),
      rezultText(other.rezultText) {}
IdentTextLabel::~IdentTextLabel() = default;

void IdentTextLabel::Load_XML() {
    if (root) return;
    auto path = app().Services().StreamingAssetsFolder() / kFileName;
    ParsedTextTable parsed = LoadTextTableFile(path.string(), path.string());
    if (!parsed.document) {
        log().Error(parsed.error);
        return;  // the next request tries again
    }
    textXML = std::move(parsed.document);
    element = textXML->document_element();
    root = element;
}

std::optional<std::string> IdentTextLabel::RecurseXMLDocument(pugi::xml_node root, std::string_view rootNode,
                                                              int index) {
    if (!root) return std::nullopt;
    return LookupEntry(root, rootNode, index).text;
}

void IdentTextLabel::SetText(int index) {
    Load_XML();
    if (!root) return;
    EntryLookup found = LookupEntry(root, resultRoot, index);
    if (found.status != EntryLookup::Status::Found) log().Error(DescribeMiss(found, kFileName, resultRoot, index));
    if (auto* label = gameObject().GetComponent<Text>()) label->text = found.text;
}

}  // namespace bt::game
