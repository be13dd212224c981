// The WCAG contrast ratio of two colours, as the readability checks measure it.
#pragma once

class QColor;

namespace TestSupport {

// 1:1 for equal colours up to 21:1 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace TestSupport
