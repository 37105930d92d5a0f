// Cuts killed with SIGKILL at random moments, and what the next run makes of
// them: a generated FrontDoor log (200 MB unless told otherwise) is cut by
// days with archiving, the cutting process is killed at a moment drawn from
// the time a whole cut takes, the next run heals the journal it left (and
// cuts the log again when it was left whole and uncut), and then the archive
// copy followed by the log must be the original byte for byte and the log
// exactly the kept part.
//
//   cut_kill_trials [trials=50] [megabytes=200] [seed=1]
//
// Prints a line per trial and the figures; exit code 1 when any trial lost or
// doubled a byte.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "analysis/log_line.h"
#include "bench/support/scratch_dir.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "output/cut_heal.h"
#include "output/log_cut_file.h"
#include "output/log_cut_offsets.h"

namespace {

using Clock = std::chrono::steady_clock;
const qv::Date_T Today{17, 12, 2026};
constexpr int DAYS = 60;
constexpr int KEEP_DAYS = 29; // about half the log stays

std::string MakeLog(size_t Megabytes) {
    std::string Bytes;
    const size_t PerDay = Megabytes * 1024 * 1024 / DAYS;
    qv::Date_T Day = Today;
    for (int I = 0; I < DAYS; ++I)
        qv::DecDate(Day);
    unsigned Seed = 1;
    static const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int I = 0; I < DAYS; ++I, qv::IncDate(Day)) {
        char Line[80];
        std::snprintf(Line, sizeof Line, "----------  Thu %02u %s %02u, FrontDoor 2.12.SW\r\n",
                      Day.Day, Months[Day.Month - 1], Day.Year % 100);
        Bytes += Line;
        const size_t End = Bytes.size() + PerDay;
        while (Bytes.size() < End)
            qv::bench::AppendConnectLine(Bytes, "+ 14:02:33  ", Seed);
    }
    return Bytes;
}

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

double Ms(Clock::duration D) {
    return std::chrono::duration<double, std::milli>(D).count();
}

} // namespace

int main(int Argc, char** Argv) {
    const int Trials = Argc > 1 ? std::atoi(Argv[1]) : 50;
    const size_t Megabytes = Argc > 2 ? size_t(std::atoi(Argv[2])) : 200;
    const unsigned Seed = Argc > 3 ? unsigned(std::atoi(Argv[3])) : 1;

    qv::bench::ScratchDir Dir("qvcutkill");
    const std::string Log = Dir.File("MAILER.LOG");
    const std::string Temp = Dir.File("QUORVTMP/");
    const std::string Copy = Temp + "MAILER.LOG";
    ::mkdir(Temp.c_str(), 0700);
    const std::string Original = MakeLog(Megabytes);
    auto Restore = [&] {
        if (qv::WriteFileAtomically(Log, Original) != 0) std::abort();
        std::filesystem::remove(Copy);
    };
    Restore();
    qv::SetMailerLogType(qv::MAILER_FD);
    const int64_t Offset = qv::DayCutOffset(Log, qv::MAILER_FD, KEEP_DAYS, Today).Offset;
    qv::CutFileOptions_T Options;
    Options.JournalDir = Temp;

    // A whole cut, to spread the kills over its time.
    auto Start = Clock::now();
    if (qv::CutLogFile(Log, Offset, Copy, Options).Status != qv::CutFileStatus_T::Done) return 2;
    const auto Whole = Clock::now() - Start;
    std::printf("log %zu bytes, cut at %lld (kept %lld), whole cut with archive %.0f ms\n",
                Original.size(), (long long)Offset, (long long)(int64_t(Original.size()) - Offset),
                Ms(Whole));

    std::mt19937 Random(Seed);
    int Killed = 0, TakenBack = 0, Finished = 0, Untouched = 0, Completed = 0, Bad = 0;
    double HealMs = 0;
    for (int Trial = 1; Trial <= Trials; ++Trial) {
        Restore();
        const auto At = std::chrono::microseconds(
            Random() %
            uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Whole).count() * 11 /
                         10 +
                     1));
        const pid_t Cutter = fork();
        if (Cutter == 0)
            _exit(qv::CutLogFile(Log, Offset, Copy, Options).Status == qv::CutFileStatus_T::Done
                      ? 0
                      : 1);
        std::this_thread::sleep_for(At);
        kill(Cutter, SIGKILL);
        int Status = 0;
        waitpid(Cutter, &Status, 0);
        const bool WasKilled = WIFSIGNALED(Status);
        Killed += WasKilled;

        // The next run: heal first, then cut a log that is still whole.
        Start = Clock::now();
        const std::vector<qv::HealNote_T> Notes =
            qv::HealInterruptedCuts(Temp, std::chrono::milliseconds(2000));
        HealMs += Ms(Clock::now() - Start);
        const char* What = WasKilled ? "killed before the journal" : "not killed";
        for (const qv::HealNote_T& Note : Notes) {
            if (Note.Failed) std::printf("  %s\n", Note.Text.c_str());
            if (Note.Text.find("taken back") != std::string::npos) {
                ++TakenBack;
                What = "killed while archiving: taken back";
            } else if (Note.Text.find("finished") != std::string::npos) {
                ++Finished;
                What = "killed while collapsing or moving: finished";
            }
        }
        struct stat St {};
        ::stat(Log.c_str(), &St);
        const bool LogWhole = St.st_size == int64_t(Original.size());
        if (Notes.empty()) {
            (LogWhole ? Untouched : Completed)++;
            if (!LogWhole) What = WasKilled ? "killed after the cut was complete" : "not killed";
        }
        if (LogWhole &&
            qv::CutLogFile(Log, Offset, Copy, Options).Status != qv::CutFileStatus_T::Done)
            return 2;
        // Less the blank lines a collapsing cut leaves where the head's rest was.
        std::string Kept = ReadAll(Log);
        size_t Blank = 0;
        while (Blank < Kept.size()) {
            const size_t End = Kept.find_first_not_of(' ', Blank);
            if (End == std::string::npos || (Kept[End] != '\r' && Kept[End] != '\n')) break;
            Blank = End + (Kept.compare(End, 2, "\r\n") == 0 ? 2 : 1);
        }
        Kept.erase(0, Blank);
        const std::string Head = ReadAll(Copy);
        const bool Ok = Kept.size() + Head.size() == Original.size() &&
                        Original.compare(0, Head.size(), Head) == 0 &&
                        Original.compare(Head.size(), std::string::npos, Kept) == 0 &&
                        int64_t(Head.size()) == Offset;
        Bad += !Ok;
        std::printf("trial %2d: kill at %6.0f ms, %s: %s\n", Trial,
                    std::chrono::duration<double, std::milli>(At).count(), What,
                    Ok ? "archive + log == original, log == kept part" : "MISMATCH");
    }
    std::printf(
        "\n%d trials: %d killed in a cut (%d while archiving, taken back; %d while "
        "collapsing or moving, finished; %d before the journal), %d cuts complete before the kill; "
        "%d mismatches; healing took %.1f ms on average\n",
        Trials, Killed, TakenBack, Finished, Untouched, Completed, Bad,
        Trials > 0 ? HealMs / Trials : 0.0);
    return Bad == 0 ? 0 : 1;
}
