#pragma once
// An owned POSIX file descriptor, closed when it goes out of scope.
#include <unistd.h>

#include <cerrno>

#include <utility>

namespace qv {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int Fd) : fd_(Fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& Other) noexcept : fd_(std::exchange(Other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& Other) noexcept {
        if (this != &Other) Reset(std::exchange(Other.fd_, -1));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    explicit operator bool() const { return Valid(); }

    // Closes the descriptor; the result is close()'s errno, 0 when all went well.
    int Close() {
        int Err = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) Err = errno;
        fd_ = -1;
        return Err;
    }
    void Reset(int Fd = -1) {
        Close();
        fd_ = Fd;
    }
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_ = -1;
};

} // namespace qv
