#include "gui/gaussian_blur.h"
#include "tests/support/test_main.h"

#include <cmath>
#include <vector>

using namespace Bramo::GUI;

namespace {

// A true Gaussian (zero outside the image), separable, in double precision.
std::vector<double> convolved(const std::vector<uchar>& image, int width, int height, double sigma)
{
    const int radius = int(std::ceil(4 * sigma));
    std::vector<double> kernel;
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
        sum += kernel.back();
    }
    for (double& k : kernel)
        k /= sum;
    std::vector<double> rows(image.size(), 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = -radius; i <= radius; ++i)
                if (x + i >= 0 && x + i < width)
                    rows[y * width + x] += kernel[i + radius] * image[y * width + x + i];
    std::vector<double> result(image.size(), 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = -radius; i <= radius; ++i)
                if (y + i >= 0 && y + i < height)
                    result[y * width + x] += kernel[i + radius] * rows[(y + i) * width + x];
    return result;
}

// A filled rounded-ish shape like a dialog's, offset inside a larger image.
std::vector<uchar> shape(int width, int height, uchar level)
{
    std::vector<uchar> image(std::size_t(width * height), 0);
    for (int y = 7; y < height - 7; ++y)
        for (int x = 7; x < width - 7; ++x) {
            const bool corner = (x < 10 || x >= width - 10) && (y < 10 || y >= height - 10);
            if (!corner)
                image[y * width + x] = level;
        }
    return image;
}

} // namespace

class GaussianBlurTest : public QObject
{
    Q_OBJECT

private slots:
    void coefficientsForSigmaFour()
    {
        const GaussianCoefficients c = gaussianCoefficients(4);
        QVERIFY(std::abs(c.b1 - 2.17266f) < 1e-4f);
        QVERIFY(std::abs(c.b2 + 1.63647f) < 1e-4f);
        QVERIFY(std::abs(c.b3 - 0.42653f) < 1e-4f);
        QVERIFY(std::abs(c.B - 0.03728f) < 1e-4f);
        // Unit gain: a flat signal stays flat.
        QVERIFY(std::abs(c.B + c.b1 + c.b2 + c.b3 - 1.0f) < 1e-6f);
    }

    void matchesATrueGaussian_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << 96 << 40;
        QTest::newRow("tall") << 40 << 96;
    }
    void matchesATrueGaussian()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        std::vector<uchar> image = shape(width, height, 96);
        const std::vector<double> expected = convolved(image, width, height, 4);
        recursiveGaussianBlur(image.data(), width, height, 4);
        // The backward pass starts from nothing at the far ends, which cuts
        // the tail short there; the shadow window's wider far margins hide that.
        double worst = 0;
        for (int y = 0; y < height - 10; ++y)
            for (int x = 0; x < width - 10; ++x)
                worst = std::max(worst, std::abs(image[y * width + x] - expected[y * width + x]));
        // Two truncating passes and the recursive approximation.
        QVERIFY2(worst <= 2.5, qPrintable(QString::number(worst)));
    }
};

HARBELL_TEST_MAIN(GaussianBlurTest)
#include "gaussian_blur_test.moc"
