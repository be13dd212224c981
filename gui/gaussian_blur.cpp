#include "gui/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Bramo::GUI {

GaussianCoefficients gaussianCoefficients(int sigma)
{
    const double s = sigma;
    const double q = 1.0 / (s * s * s * s);
    const double m0 = std::exp(q * (1.1442707 * s * s * s + 0.0130625 * s * s - 0.750091 * s + 0.254673));
    const double theta = q * (1.364287 * s * s * s + 0.0088755 * s * s - 0.325534 * s + 0.301621);
    const double m1 = std::exp(q * (1.2397166 * s * s * s - 0.0001644 * s * s - 0.636358 * s - 0.0536068));
    const double b3 = 1.0 / (m0 * m0 * m1);
    const double b1 = (2.0 * m0 * std::cos(theta) * m1 + m0 * m0) * b3;
    const double b2 = -(2.0 * m0 * std::cos(theta) + m1) * b3;
    return {float(1.0 - b1 - b2 - b3), float(b1), float(b2), float(b3)};
}

void recursiveGaussianLine(float* x, int n, float B, float b1, float b2, float b3)
{
    // Terms before the start (and past the end) are zero, which gives the
    // shortened first three steps of each pass.
    for (int k = 0; k < n; ++k) {
        float y = x[k];
        if (k >= 1)
            y += b1 * x[k - 1];
        if (k >= 2)
            y += b2 * x[k - 2];
        if (k >= 3)
            y += b3 * x[k - 3];
        x[k] = y;
    }
    for (int k = 0; k < n; ++k)
        x[k] *= B;
    for (int k = n - 1; k >= 0; --k) {
        float z = x[k];
        if (k + 1 < n)
            z += b1 * x[k + 1];
        if (k + 2 < n)
            z += b2 * x[k + 2];
        if (k + 3 < n)
            z += b3 * x[k + 3];
        x[k] = z;
    }
}

namespace {

uchar clampedByte(float value)
{
    // The filter rings slightly around hard edges; a wrapped byte would show.
    return uchar(std::clamp(int(value), 0, 255));
}

// One pass over `lines` lines of `length` samples each, `step` apart inside a
// line and `stride` apart between lines. A line equal to the one before reuses
// its result, which keeps the flat inside of a shape nearly free.
void filterLines(uchar* data, int lines, int length, int step, int stride,
                 const GaussianCoefficients& c, std::vector<uchar>& line, std::vector<float>& work)
{
    for (int i = 0; i < lines; ++i) {
        uchar* first = data + std::ptrdiff_t(i) * stride;
        bool changed = i == 0;
        for (int k = 0; k < length; ++k) {
            const uchar value = first[std::ptrdiff_t(k) * step];
            if (line[k] != value) {
                line[k] = value;
                changed = true;
            }
        }
        if (changed) {
            for (int k = 0; k < length; ++k)
                work[k] = line[k] * c.B;
            recursiveGaussianLine(work.data(), length, c.B, c.b1, c.b2, c.b3);
        }
        for (int k = 0; k < length; ++k)
            first[std::ptrdiff_t(k) * step] = clampedByte(work[k]);
    }
}

} // namespace

void recursiveGaussianBlur(uchar* data, int width, int height, int sigma)
{
    if (!data || width <= 0 || height <= 0 || sigma <= 0)
        return;
    const GaussianCoefficients c = gaussianCoefficients(sigma);
    const std::size_t size = std::size_t(std::max(width, height));
    std::vector<uchar> line(size, 0);
    std::vector<float> work(size, 0.0f);
    filterLines(data, height, width, 1, width, c, line, work);
    filterLines(data, width, height, width, 1, c, line, work);
}

} // namespace Bramo::GUI
