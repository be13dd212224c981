// Third-order recursive Gaussian filter (Young and van Vliet) for the soft
// shadow of frameless dialogs: cost per pixel does not grow with sigma.
#pragma once

#include <QtGlobal>

namespace Bramo::GUI {

struct GaussianCoefficients
{
    float B;
    float b1;
    float b2;
    float b3;
};

GaussianCoefficients gaussianCoefficients(int sigma);

// Filters `count` samples in place, forward then backward; the samples come
// in already multiplied by B.
void recursiveGaussianLine(float* samples, int count, float B, float b1, float b2, float b3);

// Blurs 8-bit samples in place, rows first, then columns; results are clamped to 0-255.
void recursiveGaussianBlur(uchar* data, int width, int height, int sigma);

} // namespace Bramo::GUI
