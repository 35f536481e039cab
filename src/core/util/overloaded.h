#pragma once

namespace orva {

// Visitor from lambdas: std::visit(overloaded{[](const A&) {...}, [](const B&) {...}}, v)
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> overloaded(Ts...) -> overloaded<Ts...>;

} // namespace orva
