// Stands in for DWM composition: whether translucent windows are blended with what lies behind.
// On X11 that needs a compositing manager (the owner of "_NET_WM_CM_S<screen>"); other platforms always blend.
#pragma once

namespace Platform {

bool windowCompositingActive();

} // namespace Platform
