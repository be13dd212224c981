/*
 * Counts the holders of each compiled look bundle, so that Qt registers a bundle on its first
 * acquire and unregisters it on its last release. Each look has one StyleBundle, a function-local
 * static paired with the register and unregister functions around Qt's resource macros. A
 * file-scope ProgramHold acquires all three during static initialisation and releases them at
 * exit, so style objects that balance their own acquire and release keep each count above zero in
 * between.
 */
#include "styles/style_bundle.h"

#include <QtGlobal>

#include <array>

// Qt's resource macros declare the bundle functions in the enclosing namespace,
// so they are called from the global one.
static void registerDarkBundle()
{
    Q_INIT_RESOURCE(ModernDarkShadow);
}
static void unregisterDarkBundle()
{
    Q_CLEANUP_RESOURCE(ModernDarkShadow);
}
static void registerLightBundle()
{
    Q_INIT_RESOURCE(ModernLightShadow);
}
static void unregisterLightBundle()
{
    Q_CLEANUP_RESOURCE(ModernLightShadow);
}
static void registerMidBundle()
{
    Q_INIT_RESOURCE(ModernMidShadow);
}
static void unregisterMidBundle()
{
    Q_CLEANUP_RESOURCE(ModernMidShadow);
}

namespace Bramo::Style {

StyleBundle::StyleBundle(ResourceFunction registerBundle, ResourceFunction unregisterBundle)
    : registerBundle(registerBundle), unregisterBundle(unregisterBundle)
{
}

void StyleBundle::acquire()
{
    // The post-increment tests the old count, so only the step from 0 to 1 registers.
    if (holderCount++ == 0)
        registerBundle();
}

void StyleBundle::release()
{
    // Only the step from 1 to 0 unregisters, so each release must follow an acquire.
    if (--holderCount == 0)
        unregisterBundle();
}

StyleBundle& darkStyleBundle()
{
    static StyleBundle bundle(registerDarkBundle, unregisterDarkBundle);
    return bundle;
}

StyleBundle& lightStyleBundle()
{
    static StyleBundle bundle(registerLightBundle, unregisterLightBundle);
    return bundle;
}

StyleBundle& midStyleBundle()
{
    static StyleBundle bundle(registerMidBundle, unregisterMidBundle);
    return bundle;
}

namespace {

// Every bundle is readable before main runs and until the program ends.
struct ProgramHold
{
    ProgramHold()
    {
        for (StyleBundle* bundle : bundles())
            bundle->acquire();
    }
    ~ProgramHold()
    {
        for (StyleBundle* bundle : bundles())
            bundle->release();
    }
    static std::array<StyleBundle*, 3> bundles()
    {
        return {&darkStyleBundle(), &lightStyleBundle(), &midStyleBundle()};
    }
};

// Its constructor creates the three bundles, so they finish construction first and are destroyed
// only after its destructor has released them.
const ProgramHold programHold;

} // namespace

} // namespace Bramo::Style
