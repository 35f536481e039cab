#pragma once

#include <QString>

#include <stdexcept>

namespace orva::core {

// A text that does not have the expected form; `source` is the text that was read.
class FormatException : public std::runtime_error {
public:
    FormatException(const QString& message, const QString& source)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_source(source) {}
    const QString& message() const { return m_message; }
    const QString& source() const { return m_source; }

private:
    QString m_message;
    QString m_source;
};

} // namespace orva::core
