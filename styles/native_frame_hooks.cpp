#include "styles/native_frame_hooks.h"

#include "styles/native_frame_adapter.h"

namespace Bramo::Style {

NativeFrameHooks& nativeFrameHooks()
{
    // Filled from the frame adapter; asking for it here also keeps the linker
    // from dropping the adapter out of the static library.
    static NativeFrameHooks hooks = nativeFrameAdapterHooks();
    return hooks;
}

} // namespace Bramo::Style
