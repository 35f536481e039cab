"""A very small SVG writer for the demo's diagrams, and the conversion to PNG (the data layer
decodes PNG without Qt's SVG module). Coordinates are in pixels of the final picture, so a
hotspot region written in fractions of the size lands where the drawing puts the part."""

import os
import shutil
import subprocess
import tempfile
from xml.sax.saxutils import escape

INK = "#1F2A44"
BLUE = "#2F6BE6"
RED = "#DC2626"
GREEN = "#16A34A"
ORANGE = "#EA7A0A"
VIOLET = "#7C3AED"
GREY = "#94A3B8"
PALE = "#EEF3FC"
FONT = "Noto Naskh Arabic UI, Noto Sans Arabic UI, DejaVu Sans, sans-serif"


class Svg:
    def __init__(self, width, height, background="#FFFFFF"):
        self.width = width
        self.height = height
        self.parts = []
        if background:
            self.rect(0, 0, width, height, fill=background, stroke="none")

    # shapes
    def line(self, x1, y1, x2, y2, stroke=INK, width=3, dash=None, cap="round"):
        extra = ' stroke-dasharray="%s"' % dash if dash else ""
        self.parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" '
                          'stroke-width="%s" stroke-linecap="%s"%s/>'
                          % (x1, y1, x2, y2, stroke, width, cap, extra))

    def polyline(self, points, stroke=INK, width=3, fill="none", dash=None):
        extra = ' stroke-dasharray="%s"' % dash if dash else ""
        pts = " ".join("%.1f,%.1f" % p for p in points)
        self.parts.append('<polyline points="%s" stroke="%s" stroke-width="%s" fill="%s" '
                          'stroke-linejoin="round" stroke-linecap="round"%s/>'
                          % (pts, stroke, width, fill, extra))

    def polygon(self, points, fill=PALE, stroke=INK, width=3, opacity=1):
        pts = " ".join("%.1f,%.1f" % p for p in points)
        self.parts.append('<polygon points="%s" fill="%s" fill-opacity="%s" stroke="%s" '
                          'stroke-width="%s" stroke-linejoin="round"/>'
                          % (pts, fill, opacity, stroke, width))

    def rect(self, x, y, w, h, fill="none", stroke=INK, width=3, rx=0):
        self.parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%s" '
                          'fill="%s" stroke="%s" stroke-width="%s"/>'
                          % (x, y, w, h, rx, fill, stroke, width))

    def circle(self, cx, cy, radius, fill="none", stroke=INK, width=3):
        self.parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" '
                          'stroke-width="%s"/>' % (cx, cy, radius, fill, stroke, width))

    def path(self, d, stroke=INK, width=3, fill="none", dash=None):
        extra = ' stroke-dasharray="%s"' % dash if dash else ""
        self.parts.append('<path d="%s" stroke="%s" stroke-width="%s" fill="%s" '
                          'stroke-linejoin="round" stroke-linecap="round"%s/>'
                          % (d, stroke, width, fill, extra))

    def arrow(self, x1, y1, x2, y2, stroke=INK, width=3, head=14):
        import math
        self.line(x1, y1, x2, y2, stroke, width)
        a = math.atan2(y2 - y1, x2 - x1)
        left = (x2 - head * math.cos(a - 0.4), y2 - head * math.sin(a - 0.4))
        right = (x2 - head * math.cos(a + 0.4), y2 - head * math.sin(a + 0.4))
        self.polygon([(x2, y2), left, right], fill=stroke, stroke=stroke, width=1)

    def text(self, x, y, content, size=22, fill=INK, anchor="middle", weight="normal",
             italic=False, rtl=False):
        style = ' font-style="italic"' if italic else ""
        direction = ' direction="rtl" unicode-bidi="embed"' if rtl else ""
        self.parts.append('<text x="%.1f" y="%.1f" font-family="%s" font-size="%s" fill="%s" '
                          'text-anchor="%s" font-weight="%s"%s%s>%s</text>'
                          % (x, y, FONT, size, fill, anchor, weight, style, direction,
                             escape(content)))

    # composite parts
    def resistor(self, x1, y1, x2, y2, label=None):
        """A resistor as a box on a horizontal or vertical wire."""
        horizontal = abs(y2 - y1) < 1e-6
        if horizontal:
            mid, length = (x1 + x2) / 2, 80
            self.line(x1, y1, mid - length / 2, y1)
            self.line(mid + length / 2, y1, x2, y2)
            self.rect(mid - length / 2, y1 - 16, length, 32, fill="#FFFFFF")
            if label:
                self.text(mid, y1 - 26, label, italic=True)
        else:
            mid, length = (y1 + y2) / 2, 80
            self.line(x1, y1, x1, mid - length / 2)
            self.line(x1, mid + length / 2, x2, y2)
            self.rect(x1 - 16, mid - length / 2, 32, length, fill="#FFFFFF")
            if label:
                self.text(x1 + 30, mid + 8, label, anchor="start", italic=True)

    def capacitor(self, x, y1, y2, label=None):
        """A capacitor on a vertical wire from y1 to y2."""
        mid = (y1 + y2) / 2
        self.line(x, y1, x, mid - 8)
        self.line(x, mid + 8, x, y2)
        self.line(x - 30, mid - 8, x + 30, mid - 8, width=5)
        self.line(x - 30, mid + 8, x + 30, mid + 8, width=5)
        if label:
            self.text(x + 44, mid + 8, label, anchor="start", italic=True)

    def coil(self, x, y1, y2, label=None, turns=5):
        """A coil (inductor) on a vertical wire as a run of half circles."""
        length = 100
        mid = (y1 + y2) / 2
        top = mid - length / 2
        self.line(x, y1, x, top)
        self.line(x, top + length, x, y2)
        step = length / turns
        d = "M %.1f %.1f" % (x, top)
        for i in range(turns):
            d += " a %.1f %.1f 0 0 1 0 %.1f" % (step / 2, step / 2, step)
        self.path(d, width=3)
        if label:
            self.text(x + 44, mid + 8, label, anchor="start", italic=True)

    def cell(self, x, y1, y2, label=None):
        """A DC generator on a vertical wire: long plate (+) above the short one."""
        mid = (y1 + y2) / 2
        self.line(x, y1, x, mid - 8)
        self.line(x, mid + 8, x, y2)
        self.line(x - 30, mid - 8, x + 30, mid - 8, width=3)
        self.line(x - 15, mid + 8, x + 15, mid + 8, width=7)
        if label:
            self.text(x - 44, mid + 8, label, anchor="end", italic=True)

    def switch(self, x1, y, x2, closed=False, label=None):
        """A switch on a horizontal wire."""
        self.circle(x1, y, 5, fill=INK)
        self.circle(x2, y, 5, fill=INK)
        if closed:
            self.line(x1, y, x2, y)
        else:
            self.line(x1, y, x2 - 6, y - 26)
        if label:
            self.text((x1 + x2) / 2, y + 34, label, italic=True)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">%s</svg>'
                % (self.width, self.height, self.width, self.height, "".join(self.parts)))


def render(drawing, png_path):
    """Writes the PNG with rsvg-convert; returns False (keeping any committed picture) when the
    converter is not installed."""
    tool = shutil.which("rsvg-convert")
    if not tool:
        return False
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(drawing.svg())
        source = f.name
    try:
        subprocess.run([tool, "-f", "png", "-o", png_path, source], check=True)
    finally:
        os.unlink(source)
    return True
