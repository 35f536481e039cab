#pragma once
// The shipped demo content (assets/demo/ of the source tree), loaded once for every test of
// this program, and walks over the JSON it holds.

#include "data/demo/demo_seed.h"

#include <QString>

#include <functional>

namespace orva::content::test {

// The seed built from the source tree's assets, with the warnings of the load.
const data::DemoSeed::LoadResult& shippedContent();

// The folder that holds the demo manifest.
QString demoFolder();

// Every text and block list a pupil can see, gathered from the seed's records into one JSON
// tree (keys name the record, e.g. "lesson 12"), answer keys, explanations and solutions
// included.
const Json& everything();

// Every text held anywhere in a JSON value (object values and list items, at any depth), with
// a path that names where it stands.
void forEachText(const Json& value, const QString& where,
                 const std::function<void(const QString& where, const QString& text)>& visit);

// Every JSON object anywhere in a value, with its path.
void forEachObject(const Json& value, const QString& where,
                   const std::function<void(const QString& where, const Json& object)>& visit);

inline QString qs(const Json& text) {
    return text.is_string() ? QString::fromStdString(text.get<std::string>()) : QString();
}

} // namespace orva::content::test
