// Fuzzes the text table's reading: any bytes parse or fail with a message naming the source,
// lookups of every group at every index stay within the group, and the screens' table answers
// every key with a text (the key itself when missing) without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/TextTable.h"
#include "game/localisation/XmlTextLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bt::game;
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    ParsedTextTable parsed = ParseTextTable(xml, "fuzz");
    if (!parsed.document) {
        if (parsed.error.rfind("fuzz: ", 0) != 0) std::abort();  // the line names its file
    } else {
        pugi::xml_node root = parsed.document->document_element();
        int groups = 0;
        for (pugi::xml_node group : root.children()) {
            if (group.type() != pugi::node_element || ++groups > 16) continue;
            EntryLookup all = LookupEntry(root, group.name(), -1);
            if (all.status == EntryLookup::Status::NoGroup) std::abort();  // it is right there
            if (all.status != EntryLookup::Status::OutOfRange || !all.text.empty()) std::abort();
            for (int i = 0; i <= all.entries && i < 64; ++i) {
                EntryLookup one = LookupEntry(root, group.name(), i);
                bool inside = i < all.entries;
                if ((one.status == EntryLookup::Status::Found) != inside) std::abort();
                if (!inside && !one.text.empty()) std::abort();
            }
        }
        if (LookupEntry(pugi::xml_node(), "Ui_English", 0).status != EntryLookup::Status::NoGroup) std::abort();
    }
    for (int language : {kEnglish, kRussian}) {
        bt::Log log;
        TextTable table(xml, "fuzz", language, log);
        for (std::string_view key : {"Start.Play", "Menu.Back", "", "Ui_English"}) {
            std::string text = table.Get(key);
            if (!table.Has(key) && text != key) std::abort();
        }
    }
    return 0;
}
