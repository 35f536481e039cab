#pragma once
// Byte arithmetic on packed ARGB32 pixels, shared by the triangle and stroke rasterisers.

#include <QtGlobal>

namespace orva::lab3d::argb {

// x × a / 255 on the four bytes of x, rounded as the painter's raster engine does.
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    quint32 u = ((x >> 8) & 0xff00ffu) * a;
    u = u + ((u >> 8) & 0xff00ffu) + 0x800080u;
    u &= 0xff00ff00u;
    return t | u;
}

inline quint32 premultiply(quint32 c) {
    const quint32 a = c >> 24;
    return a == 255 ? c : (byteMul(c | 0xff000000u, a) & 0x00ffffffu) | (a << 24);
}

} // namespace orva::lab3d::argb
