// A mount namespace of the test process's own. What the test mounts there is
// seen by the test and what it starts, never by the machine, and goes away
// with the last process in the namespace. A sweeper outside the test waits for
// the test to end, however it ends (a ctest timeout kills it), then ends every
// process left in the namespace: servers, and services that the program under
// test started and that left the test's process tree.
#pragma once

namespace TestSupport {

// Call first in main, before any thread starts: a thread started before would
// stay in the machine's namespace. False where the test may not have one of its
// own (no root): then mounts fail as well and the tests that need them skip.
bool enterOwnMountNamespace();

} // namespace TestSupport
