// The compiled resource bundles of the looks.
//
// Qt keeps one registration per bundle, not a count, so the holders are counted
// here: the program holds every bundle from load to exit and each style object
// holds its look's bundle while it lives. A bundle leaves Qt's resource list only
// when its last holder lets go, so a theme switch never finds its files gone.
#pragma once

namespace Bramo::Style {

class StyleBundle
{
public:
    using ResourceFunction = void (*)();

    StyleBundle(ResourceFunction registerBundle, ResourceFunction unregisterBundle);
    StyleBundle(const StyleBundle&) = delete;
    StyleBundle& operator=(const StyleBundle&) = delete;

    void acquire();
    void release();
    int holders() const { return holderCount; }

private:
    ResourceFunction registerBundle;
    ResourceFunction unregisterBundle;
    int holderCount = 0;
};

StyleBundle& darkStyleBundle();
StyleBundle& lightStyleBundle();
StyleBundle& midStyleBundle();

} // namespace Bramo::Style
