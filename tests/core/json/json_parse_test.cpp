// Outside JSON is bounded in depth where it is parsed, and deep values print without
// recursion; every reader of service answers and stored files survives hostile nesting.
#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"
#include "core/network/api_exception.h"
#include "core/network/http_types.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/fake_secure_key_value.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "support/deep_json.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using orva::test::deepList;
using orva::test::deepListText;
using orva::test::runTask;

namespace {

// Depth counts repetitions of the pair, not single brackets. With "{\"a\":[" and "]}", a depth of
// 2 gives {"a":[{"a":[]}]}, which is four levels, so the mixed case below asks for half of
// kMaxJsonDepth.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

} // namespace

TEST(ParseJson, RefusesNestingBeyondTheBoundAndCountsOnlyBrackets) {
    // This is a list holding one string, and the string starts with an escaped quote. A depth
    // count that took that quote for the end of the string would see the 100000 brackets after it
    // as nesting and refuse a text that is only one level deep.
    const std::string bracketsInText = "[\"\\\"" + std::string(100000, '[') + "{\"]";
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"lists at the bound", deepListText(kMaxJsonDepth), true},
        {"lists one past it", deepListText(kMaxJsonDepth + 1), false},
        {"objects one past it", nested(kMaxJsonDepth + 1, "{\"a\":", "}"), false},
        {"mixed at the bound", nested(kMaxJsonDepth / 2, "{\"a\":[", "]}"), true},
        {"hostile lists", deepListText(), false},
        {"hostile objects", nested(test::kHostileDepth, "{\"\":", "}"), false},
        {"hostile and unclosed", std::string(test::kHostileDepth, '['), false},
        {"brackets inside a text", bracketsInText, true},
        {"not JSON", "{\"a\":", false},
    };
    for (const Case& c : cases) {
        // A refused text comes back as a discarded value, so this call needs no try block. The
        // byte-array entry point below must agree with this one in each case.
        const Json value = parseJson(c.text);
        EXPECT_EQ(!value.is_discarded(), c.parses) << c.name;
        EXPECT_EQ(!parseJsonBytes(QByteArray::fromStdString(c.text)).is_discarded(), c.parses)
            << c.name;
    }
    // The brackets must also reach the value unchanged: with the escape decoded, the string is a
    // quote, 100000 opening brackets and one brace.
    EXPECT_EQ(asString(parseJson(bracketsInText).at(0)),
              QStringLiteral("\"") + QString(100000, QLatin1Char('[')) + QStringLiteral("{"));
}

TEST(AsString, PrintsListsAndObjectsAsCompactJsonAtAnyDepth) {
    // The keys stand out of alphabetical order and 2.0 is a whole number held as a double, so a
    // printer that sorted keys or dropped the ".0" would differ from dump().
    const Json value = Json::parse(R"({"b":[1,2.0,"x\"y",null,{}],"a":{"k":[[]]},"t":true})");
    EXPECT_EQ(asString(value), QString::fromStdString(value.dump()));
    EXPECT_EQ(asString(Json::array()), QStringLiteral("[]"));
    // Text that is not UTF-8 prints with a replacement character instead of throwing.
    EXPECT_EQ(asString(Json::array({std::string("a\xff")})), QStringLiteral("[\"a\uFFFD\"]"));

    const QString deep = *asString(deepList());
    // Each level prints one opening and one closing bracket with no space between, hence twice the
    // depth.
    EXPECT_EQ(deep.size(), 2 * test::kHostileDepth);
    EXPECT_TRUE(deep.startsWith(QStringLiteral("[[[")) && deep.endsWith(QStringLiteral("]]]")));
}

// Each reader of outside bytes in this layer, fed a value nested far past the bound: it reads
// the value as malformed and carries on.
TEST(HostileNesting, ServiceAnswersAndStoredFilesReadAsMalformed) {
    const std::string deep = deepListText();
    const QByteArray bytes = QByteArray::fromStdString(deep);

    // Only the body is set. The two decoders answer differently for the same bytes: json() keeps
    // them as a string, while decodeErrorBody gives null.
    HttpResponse answer;
    answer.body = bytes;
    EXPECT_TRUE(answer.json().is_string()) << "kept as the text of a body that is not JSON";
    EXPECT_TRUE(decodeErrorBody(bytes).is_null());

    QTemporaryDir root;
    const QString prefsFile = root.filePath(QStringLiteral("prefs.json"));
    // The bytes are in place before the store is built on that path, so they are there whenever it
    // first reads the file. An empty prefix excludes no key, so an empty list means that no entry
    // came out of it.
    test::writeRaw(prefsFile, bytes);
    PrefsLocalStore damaged(prefsFile);
    EXPECT_TRUE(damaged.keysWithPrefix(QString()).isEmpty());

    PrefsLocalStore prefs;
    // The nested text is stored here as an ordinary string value. It is parsed only when getJson
    // asks for it, and that is where it has to be refused.
    runTask(prefs.setString(QStringLiteral("planner.tasks.1"), QString::fromStdString(deep)));
    EXPECT_FALSE(prefs.getJson(QStringLiteral("planner.tasks.1")));

    AppDirs dirs{root.path(), root.filePath(QStringLiteral("cache"))};
    OfflineVault vault;
    ManualClock clock;
    FileJsonCache cache(dirs, vault, clock);
    const QString folder = root.filePath(QStringLiteral("http_cache"));
    QDir().mkpath(folder);
    // The cache's own naming function picks the file name, so that read() finds this file and
    // fails on its content. With a wrong name or folder the result would be just as empty and the
    // check would prove nothing.
    test::writeRaw(QDir(folder).filePath(FileJsonCache::fileNameFor(QStringLiteral("unit:1"))),
                   bytes);
    EXPECT_FALSE(runTask(cache.read(QStringLiteral("unit:1"))));

    test::FakeSecureKeyValue backend;
    SecureStore secure(backend, &prefs);
    // The qualified call runs the base class's write directly, past any override in the fake, and
    // puts the value in the backend without going through SecureStore.
    runTask(backend.MemorySecureKeyValue::write(QStringLiteral("orva.user"),
                                                QString::fromStdString(deep)));
    EXPECT_FALSE(runTask(secure.readUserJson()));
}
