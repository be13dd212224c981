#include "styles/native_frame_hooks.h"

namespace Bramo::Style {

NativeFrameHooks& nativeFrameHooks()
{
    static NativeFrameHooks hooks;
    return hooks;
}

} // namespace Bramo::Style
