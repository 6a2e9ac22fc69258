// Reading the text table: parsing a document (comments and processing instructions kept, as they
// count as entries) and finding entry n of a group. Labels, the language holder and the screens'
// table share it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace bt::game {

// A parsed table, or the reason it could not be read: "<source>: <pugixml's message> at
// offset N" for bad XML, so the line says where the file broke.
struct ParsedTextTable {
    std::unique_ptr<pugi::xml_document> document;  // null when parsing failed
    std::string error;
};
ParsedTextTable ParseTextTable(std::string_view xml, std::string_view source);
ParsedTextTable LoadTextTableFile(const std::string& path, std::string_view source);

// The text of an entry: a comment's, a processing instruction's or a text node's own value; for
// an element every text inside it run together (comments and instructions nested in it are not text).
std::string InnerText(pugi::xml_node node);

// Entry `index` of the first child of `root` named exactly `group`. Whitespace between
// elements is not an entry; comments and processing instructions are.
struct EntryLookup {
    enum class Status { Found, NoGroup, OutOfRange } status = Status::NoGroup;
    std::string text;  // empty unless Found
    int entries = 0;   // how many the group has (OutOfRange)
};
EntryLookup LookupEntry(pugi::xml_node root, std::string_view group, int index);

// The log line for a lookup that found nothing ("" for Found).
std::string DescribeMiss(const EntryLookup& lookup, std::string_view source, std::string_view group, int index);

}  // namespace bt::game
