// Text-table parsing and group/entry lookup on pugixml. pugixml never fetches external
// entities or expands DTDs, so a table cannot pull in other files.
#include "game/localisation/XmlTextLookup.h"

namespace bt::game {
namespace {

// Comments and processing instructions are kept: inside a group each is an entry like any other node.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

bool IsText(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Whitespace-only text between elements is layout, not an entry.
bool IsEntry(pugi::xml_node node) {
    // Only plain text is tested for blankness, so a CDATA section holding nothing but spaces still
    // takes up an index.
    if (node.type() == pugi::node_pcdata && IsBlank(node.value())) return false;
    return node.type() == pugi::node_element || node.type() == pugi::node_comment || node.type() == pugi::node_pi ||
           IsText(node);
}

// Walks depth first in document order and appends as it goes: <a>x<b>y</b>z</a> gives "xyz". The
// caller passes an empty string, as nothing is cleared here.
void AppendText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (IsText(child))
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, out);
    }
}

// Takes over the document. On failure it is freed with whatever part was parsed, so a caller gets
// either a document or an error, not both.
ParsedTextTable Finish(std::unique_ptr<pugi::xml_document> doc, const pugi::xml_parse_result& result,
                       std::string_view source) {
    ParsedTextTable out;
    if (result) {
        out.document = std::move(doc);
        return out;
    }
    out.error = std::string(source) + ": " + result.description();
    // Where the parse stopped means something only for a file that was read.
    if (result.status != pugi::status_file_not_found && result.status != pugi::status_io_error &&
        result.status != pugi::status_out_of_memory)
        out.error += " at offset " + std::to_string(result.offset);
    return out;
}

}  // namespace

ParsedTextTable ParseTextTable(std::string_view xml, std::string_view source) {
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses a copy of its own, so the view behind xml need not outlive the call.
    pugi::xml_parse_result result = doc->load_buffer(xml.data(), xml.size(), kParseOptions);
    return Finish(std::move(doc), result, source);
}

ParsedTextTable LoadTextTableFile(const std::string& path, std::string_view source) {
    auto doc = std::make_unique<pugi::xml_document>();
    // The path opens the file; source only names the table in the error text.
    pugi::xml_parse_result result = doc->load_file(path.c_str(), kParseOptions);
    return Finish(std::move(doc), result, source);
}

// A null node has no children and gives an empty string.
std::string InnerText(pugi::xml_node node) {
    if (IsText(node) || node.type() == pugi::node_comment || node.type() == pugi::node_pi) return node.value();
    std::string out;
    AppendText(node, out);
    return out;
}

// A negative index matches no entry: the whole group is counted and the result is OutOfRange, as
// for an index too high.
EntryLookup LookupEntry(pugi::xml_node root, std::string_view group, int index) {
    EntryLookup out;
    for (pugi::xml_node g : root.children()) {
        if (g.type() != pugi::node_element || group != g.name()) continue;
        for (pugi::xml_node entry : g.children()) {
            if (!IsEntry(entry)) continue;
            // The old count is compared, then raised. For index 2 the third entry matches and
            // entries is left at 3, so on Found it says index + 1, not the size of the group.
            if (out.entries++ == index) {
                out.status = EntryLookup::Status::Found;
                out.text = InnerText(entry);
                return out;
            }
        }
        // Returning here ends the search at the first group of that name; a second group with the
        // same name is not tried, even if it is longer.
        out.status = EntryLookup::Status::OutOfRange;
        return out;
    }
    return out;
}

// For source "t", group "menu", index 5 and three entries the line reads: t: group "menu" has no
// entry 5 (it has 3).
std::string DescribeMiss(const EntryLookup& lookup, std::string_view source, std::string_view group, int index) {
    switch (lookup.status) {
        case EntryLookup::Status::Found:
            return {};
        case EntryLookup::Status::NoGroup:
            return std::string(source) + ": no group named \"" + std::string(group) + "\"";
        case EntryLookup::Status::OutOfRange:
            return std::string(source) + ": group \"" + std::string(group) + "\" has no entry " +
                   std::to_string(index) + " (it has " + std::to_string(lookup.entries) + ")";
    }
    return {};
}

}  // namespace bt::game
