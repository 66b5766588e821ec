#pragma once
// The file-size limit (ulimit -f, a service's LimitFSIZE) lowered for this
// test process while the object lives: a write that would pass it writes
// what fits and the next one fails with EFBIG. The signal such a write
// raises is ignored meanwhile, as the program's own handler makes it
// harmless; both are restored when it goes.
#include <csignal>

#include <sys/resource.h>
#include <sys/types.h>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(off_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ignored_ = ::sigaction(SIGXFSZ, &ignore, &oldAction_) == 0;
        saved_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        struct rlimit lowered = old_;
        lowered.rlim_cur = static_cast<rlim_t>(bytes);
        ok_ = ignored_ && saved_ && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~TFileSizeLimit()
    {
        if (saved_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
        if (ignored_)
            ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // Whether the limit holds.
    bool Set() const { return ok_; }

private:
    struct rlimit old_ {};
    struct sigaction oldAction_ {};
    bool ignored_ = false;
    bool saved_ = false;
    bool ok_ = false;
};
