#pragma once
// Collects Qt's warnings (and worse) while it lives, leaving out the offscreen platform's
// notice about size hints, which every window of these tests draws.

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orva::ui {

class QtWarningLog {
public:
    QtWarningLog() {
        active() = &m_messages;
        m_previous = qInstallMessageHandler(record);
    }
    ~QtWarningLog() {
        qInstallMessageHandler(m_previous);
        active() = nullptr;
    }
    QtWarningLog(const QtWarningLog&) = delete;
    QtWarningLog& operator=(const QtWarningLog&) = delete;

    const QStringList& messages() const { return m_messages; }
    std::string text() const { return m_messages.join(u'\n').toStdString(); }

private:
    static QStringList*& active() {
        static QStringList* messages = nullptr;
        return messages;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        static constexpr QLatin1StringView offscreenNotice(
            "This plugin does not support propagateSizeHints()");
        if (type == QtDebugMsg || type == QtInfoMsg || message.contains(offscreenNotice))
            return;
        if (active())
            active()->append(message);
    }

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace orva::ui
