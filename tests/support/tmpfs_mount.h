// A tmpfs of a test's own on one of its folders, for file systems that are full
// or read-only. Mounting needs root; where it fails the test skips or falls back.
// The destructor always unmounts, also when an assertion left the test early,
// so no failed test leaves a mount behind in its sandbox.
#pragma once

#include <QString>

namespace TestSupport {

class TmpfsMount
{
public:
    enum class Access { ReadWrite, ReadOnly };

    // Makes `folder` and mounts a tmpfs there; `size` in bytes, 0 for tmpfs's default.
    explicit TmpfsMount(const QString& folder, qint64 size = 0, Access access = Access::ReadWrite);
    ~TmpfsMount();

    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return isMounted; }

    // Remounts read-only, keeping what was written so far; false where that failed.
    bool makeReadOnly();

    // Takes the disk away as a pulled cable does, files still open on it
    // included (lazily): its folder is empty afterwards. False where that failed.
    bool unmount();

private:
    QString folder;
    bool isMounted = false;
};

} // namespace TestSupport
