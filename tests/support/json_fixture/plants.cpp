// Plants for the JSON parse check: a parser called directly is caught.
// clang-format off
#include <nlohmann/json.hpp>
orva::Json a(const std::string& t) { return orva::Json::parse(t, nullptr, false); }
nlohmann::json b(const std::string& t) { return nlohmann::json::parse(t); }
bool c(const std::string& t) { return FileJson::accept(t); }
orva::Json d(const std::vector<uint8_t>& v) { return orva::Json::from_cbor(v); }
auto e = "[1]"_json;
// The clean forms beside them are never named: the entry point, a name in a comment or a
// string (Json::parse(text)), and other parsers.
orva::Json cleanEntry(std::string_view t) { return orva::core::parseJson(t); }
const char* cleanString() { return "Json::parse(t)"; }
auto cleanOther = PhysicsNumber::parse(QStringLiteral("3"));
// clang-format on
