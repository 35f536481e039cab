// libFuzzer target: random bytes through the TeX parser, the layout and the painter, and
// through the MATH table reader. Built only with -DORVA_BUILD_FUZZERS=ON and clang (run.sh).
#include "ui/math/math_font.h"
#include "ui/math/math_layout_cache.h"
#include "ui/math/math_table.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace orva::math;

namespace {
std::shared_ptr<const MathFont> g_font;
QImage* g_canvas = nullptr;

bool finite(const MathBox& box) {
    return std::isfinite(box.width()) && std::isfinite(box.height()) &&
           std::isfinite(box.depth()) && box.width() >= -1e6 && box.width() < 1e7;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    g_font = MathFont::systemDefault();
    if (!g_font)
        std::abort();
    g_canvas = new QImage(256, 128, QImage::Format_ARGB32_Premultiplied);
    return 0;
}

// First byte: bits 0-1 size, bit 2 style, bits 3 and 5 both set paint, bit 4 UTF-16 (lone
// surrogates reach the parser), bit 7 the bytes are a MATH table instead. The first character
// of a script the fonts lack makes Qt search every installed font for it, which takes seconds
// under the sanitizers: hence run.sh's long timeout.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    if (flags & 0x80) {
        const MathTable table = MathTable::parse(QByteArray::fromRawData(bytes, length));
        (void)table;
        return 0;
    }
    const QString tex = (flags & 0x10) ? QString(reinterpret_cast<const QChar*>(bytes), length / 2)
                                       : QString::fromUtf8(bytes, length);
    static constexpr qreal kSizes[] = {7, 16, 20, 37.5};
    MathLayoutOptions options;
    options.fontSize = kSizes[flags & 3];
    options.style = (flags & 4) ? MathStyle::display : MathStyle::text;
    const MathResult result = layoutMath(tex, options, *g_font);
    if (const auto* box = std::get_if<MathBox>(&result)) {
        if (!finite(*box))
            std::abort();
        if ((flags & 0x28) == 0x28) {
            QPainter painter(g_canvas);
            box->paint(painter, QPointF(4, 64), Qt::black);
        }
    } else {
        const auto& error = std::get<MathError>(result);
        if (error.message.isEmpty() || error.position < 0 || error.position > tex.size())
            std::abort();
    }
    return 0;
}
