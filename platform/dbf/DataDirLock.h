#pragma once
// Exclusive use of a data folder: a lock file in it, held while this object
// lives (the program's life). The system drops the lock when the process
// ends, so a crash leaves nothing stale behind.
#include <QString>

class TDataDirLock
{
public:
    static constexpr const char *FileName = "brivanto.lock";

    TDataDirLock() = default;
    ~TDataDirLock();
    TDataDirLock(const TDataDirLock &) = delete;
    TDataDirLock &operator=(const TDataDirLock &) = delete;

    // Takes the lock; raises EDbfError when another program holds it or the
    // lock file cannot be made.
    void Acquire(const QString &folder);
    void Release();
    bool Held() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};
