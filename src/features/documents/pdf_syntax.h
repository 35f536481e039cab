#pragma once
// The object syntax the outline reader parses: values, and a lexer that reads them from bytes.

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orva::features::documents::outline_reader {

struct Obj;
using Array = std::vector<Obj>;
using Dict = std::vector<std::pair<QByteArray, Obj>>;

struct Obj {
    enum class Kind { null, boolean, number, string, name, array, dict, ref };
    Kind kind = Kind::null;
    double number = 0;
    QByteArray bytes; // a string's bytes or a name without its slash
    int num = 0;      // of a reference
    std::shared_ptr<const Array> array;
    std::shared_ptr<const Dict> dict;

    bool is(Kind k) const { return kind == k; }
    const Obj* get(QByteArrayView key) const {
        if (kind != Kind::dict)
            return nullptr;
        for (const auto& [name, value] : *dict) {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
    bool isName(QByteArrayView name) const { return kind == Kind::name && bytes == name; }
    std::optional<qint64> integer() const {
        if (kind != Kind::number || number != std::floor(number) || std::abs(number) > 1e15)
            return std::nullopt;
        return qint64(number);
    }
};

bool isSpace(char c);
bool isRegular(char c);

class Lexer {
public:
    Lexer(QByteArrayView data, qsizetype pos)
        : m_data(data)
        , m_pos(std::clamp<qsizetype>(pos, 0, data.size())) {}

    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = std::clamp<qsizetype>(pos, 0, m_data.size()); }
    bool atEnd() const { return m_pos >= m_data.size(); }

    void skipSpace();

    // A bare word such as "obj" or "trailer", consumed only when it is the whole next token.
    bool keyword(QByteArrayView word);

    // A non-negative integer token.
    std::optional<qint64> unsignedInteger();
    bool object(Obj& out, int depth = 0);

private:
    bool name(Obj& out);
    bool literal(Obj& out);
    bool hex(Obj& out);
    bool dictionary(Obj& out, int depth);
    bool arrayOf(Obj& out, int depth);
    bool numberOrRef(Obj& out);

    QByteArrayView m_data;
    qsizetype m_pos;
};

} // namespace orva::features::documents::outline_reader
