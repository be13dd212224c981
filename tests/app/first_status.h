// The window asks the service's status as it opens and tells a failure in its
// message line; the process's first failure also tries to start the service,
// which tells its own. A test that reads the line waits for that first, or it
// may come later and replace what the test looks at.
#pragma once

class UIWorkload;

// The status request that the window made as it opened has been answered or has
// failed, and what follows from it has been told.
bool firstStatusTold(UIWorkload& window);
