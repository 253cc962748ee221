// XML property lists (version 1.0) on pugixml.
#include <cmath>
#include <cstdio>
#include <sstream>

#include <pugixml.hpp>

#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// The top dict is read at depth 0, so a value at depth 64 is still accepted and one at depth 65
// fails the parse. This bounds the stack used by parseNode's recursion.
constexpr int kMaxDepth = 64;  // deeper files are refused rather than recursed into

// Reads one element by its tag name and calls itself for nested values. out is assigned only on
// success. A false from any depth passes up through every caller, so one unknown tag rejects the
// whole document instead of dropping a value.
bool parseNode(const pugi::xml_node& node, Value& out, int depth) {
    if (depth > kMaxDepth) return false;
    const std::string name = node.name();
    if (name == "dict") {
        ValueMap map;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Text between elements is skipped here, so only elements take part in the key and
            // value pairing.
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "key") return false;
            std::string key = child.child_value();
            // The value is the next element after the key, whatever lies between. A key with
            // nothing behind it fails the parse.
            pugi::xml_node val = child.next_sibling();
            while (val && val.type() != pugi::node_element) val = val.next_sibling();
            if (!val) return false;
            Value v;
            if (!parseNode(val, v, depth + 1)) return false;
            map[key] = std::move(v);  // a repeated key: the later one wins
            // Continue from the value, so that the loop's next_sibling() lands on the following
            // key. Without this the value itself would be tested as a key and refused.
            child = val;
        }
        out = Value(std::move(map));
        return true;
    }
    if (name == "array") {
        ValueVector vec;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value v;
            if (!parseNode(child, v, depth + 1)) return false;
            vec.push_back(std::move(v));
        }
        out = Value(std::move(vec));
        return true;
    }
    // Dates and data keep their raw text and become plain strings, so writeNode later emits them
    // as string elements.
    if (name == "string" || name == "date" || name == "data") {
        out = Value(std::string(node.child_value()));
        return true;
    }
    if (name == "integer") {
        // strtoll stops at the first character that is not a digit: "12px" gives 12, while empty
        // text gives 0. Numbers beyond 64 bits saturate.
        out = Value(static_cast<int64_t>(std::strtoll(node.child_value(), nullptr, 10)));
        return true;
    }
    if (name == "real") {
        out = Value(std::strtod(node.child_value(), nullptr));
        return true;
    }
    if (name == "true") { out = Value(true); return true; }
    if (name == "false") { out = Value(false); return true; }
    return false;
}

// Appends one element for v under parent and recurses into containers. The tags must stay within
// those parseNode accepts, or written files could not be read back.
void writeNode(pugi::xml_node parent, const Value& v) {
    switch (v.getType()) {
    // The format has no null, so it becomes an empty string element and reads back as a String,
    // not as Null.
    case Value::Type::Null: parent.append_child("string"); break;
    case Value::Type::Boolean: parent.append_child(v.asBool() ? "true" : "false"); break;
    case Value::Type::Integer:
        parent.append_child("integer").text().set(std::to_string(v.asInt64()).c_str());
        break;
    case Value::Type::Real: {
        char buf[64];
        double d = v.asDouble();
        // Infinity and NaN are stored as 0. Seventeen significant digits let strtod restore the
        // same double: 0.1 is written as 0.10000000000000001.
        if (!std::isfinite(d)) d = 0.0;
        std::snprintf(buf, sizeof buf, "%.17g", d);
        parent.append_child("real").text().set(buf);
        break;
    }
    case Value::Type::String:
        parent.append_child("string").text().set(v.asString().c_str());
        break;
    case Value::Type::Vector: {
        auto arr = parent.append_child("array");
        for (const auto& e : v.asValueVector()) writeNode(arr, e);
        break;
    }
    case Value::Type::Map: {
        auto dict = parent.append_child("dict");
        // ValueMap is ordered, so keys come out sorted and equal maps give equal text.
        for (const auto& [k, e] : v.asValueMap()) {
            dict.append_child("key").text().set(k.c_str());
            writeNode(dict, e);
        }
        break;
    }
    }
}

}  // namespace

// Gives nullopt for malformed XML, a missing plist root, a first element other than dict, or any
// value parseNode refuses. An empty dict is valid and gives an empty map.
std::optional<ValueMap> parsePlistDictionary(const std::string& xml) {
    pugi::xml_document doc;
    // No DOCTYPE processing beyond skipping it: pugixml never fetches external entities.
    auto res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) return std::nullopt;
    pugi::xml_node root = doc.child("plist");
    if (!root) return std::nullopt;
    pugi::xml_node dict = root.first_child();
    while (dict && dict.type() != pugi::node_element) dict = dict.next_sibling();
    if (!dict || std::string(dict.name()) != "dict") return std::nullopt;
    Value v;
    if (!parseNode(dict, v, 0)) return std::nullopt;
    return v.asValueMap();
}

std::string writePlistDictionary(const ValueMap& map) {
    pugi::xml_document doc;
    // With a declaration node already in the document, save() adds none of its own. The nodes must
    // be appended in this order, as they are printed in it.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto doctype = doc.append_child(pugi::node_doctype);
    doctype.set_value(
        "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeNode(plist, Value(map));
    std::ostringstream os;
    doc.save(os, "\t", pugi::format_default, pugi::encoding_utf8);
    return os.str();
}

}  // namespace engine
