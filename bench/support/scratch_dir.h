#pragma once
// What the benchmarks that read generated logs share: a directory of their
// own for the files, and the filler lines that make a log large.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qv::bench {

// A new directory /tmp/<Prefix>-XXXXXX, removed with what it holds at exit.
class ScratchDir {
  public:
    explicit ScratchDir(std::string_view Prefix = "qvbench") {
        std::string Templ = "/tmp/" + std::string(Prefix) + "-XXXXXX";
        if (!::mkdtemp(Templ.data())) std::abort();
        dir_ = Templ;
    }
    ~ScratchDir() {
        std::error_code Ec;
        std::filesystem::remove_all(dir_, Ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return dir_; }
    // The path of file Name in it.
    std::string File(std::string_view Name) const { return dir_ + "/" + std::string(Name); }

  private:
    std::string dir_;
};

// A mailer's connect line after Front (its mark, time and the like), with a
// node number and padding drawn from Seed, which steps on each call.
inline void AppendConnectLine(std::string& Bytes, std::string_view Front, unsigned& Seed) {
    Seed = Seed * 1103515245u + 12345u;
    Bytes += Front;
    Bytes += "Connect 33600/ARQ/V34/LAPM/V42BIS from 2:240/";
    Bytes += std::to_string(Seed % 9999);
    Bytes.append((Seed >> 8) % 40, 'x');
    Bytes += "\r\n";
}

} // namespace qv::bench
