#pragma once
// Fixtures of the models tests, parsed.

#include "core/json/json.h"
#include "support/test_support.h"

#include <QString>

namespace orva::test {

inline Json fixtureJson(const char* name) {
    const QByteArray bytes =
        readFixture(QStringLiteral(ORVA_TEST_FIXTURES), QString::fromLatin1(name));
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

} // namespace orva::test
