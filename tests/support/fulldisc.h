#pragma once

// A full disc for the current process, for tests of writers: while a FullDisc lives, no file
// can grow (the file-size limit is 0), so every write fails as it would on a full disc. SIGXFSZ,
// which the kernel sends on such a write, is ignored so that the write fails with EFBIG instead
// of ending the test. Creating, renaming and removing files still work.

#include <csignal>

#include <sys/resource.h>

class FullDisc {
public:
    FullDisc()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit full = m_oldLimit;
        full.rlim_cur = 0;
        m_active = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisc()
    {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FullDisc(const FullDisc &) = delete;
    FullDisc &operator=(const FullDisc &) = delete;

    // False when the limit could not be set: the test cannot run here.
    bool active() const { return m_active; }

private:
    struct sigaction m_oldAction = {};
    rlimit m_oldLimit = {};
    bool m_active = false;
};
