// The journal of an interrupted cut, for any bytes: read back, it is either
// refused or a record that encodes to itself; and handed to the next run's
// healing beside a scratch log (its paths and identities pointed at scratch
// files, so no byte outside the scratch directory is touched), a journal the
// log does not bear out moves nothing: the log stays as it was, the journal
// is set aside, and a message says so.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "output/cut_heal.h"
#include "output/cut_journal.h"
#include "output/log_cut_file.h"

namespace {

using namespace qv;

std::string ReadAll(const std::string& Path) {
    std::string Bytes;
    FILE* F = std::fopen(Path.c_str(), "rb");
    if (!F) return Bytes;
    char Buf[4096];
    for (size_t N; (N = std::fread(Buf, 1, sizeof Buf, F)) > 0;)
        Bytes.append(Buf, N);
    std::fclose(F);
    return Bytes;
}

bool Same(const CutJournal_T& A, const CutJournal_T& B) {
    return A.Sequence == B.Sequence && A.Stage == B.Stage && A.LogPath == B.LogPath &&
           A.Log == B.Log && A.Offset == B.Offset && A.Moved == B.Moved &&
           A.CopyPath == B.CopyPath && A.Copy == B.Copy && A.CopyBefore == B.CopyBefore &&
           A.SavedLength == B.SavedLength && A.SavedHash == B.SavedHash && A.OldEnd == B.OldEnd &&
           A.TailHash == B.TailHash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Bytes = fuzz::AsText(Data, Size);
    // The journal as it came, and the scratch log's text after the first NUL
    // of the part beyond the two slots (or a fixed text).
    const JournalRead_T Read = ParseJournal(Bytes);
    if (Read.Valid) {
        CutJournal_T Back;
        if (!DecodeJournalSlot(EncodeJournalSlot(Read.Journal), Back)) std::abort();
        if (!Same(Back, Read.Journal)) std::abort();
    }

    const std::string Dir = fuzz::ScratchDir() + "heal/";
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir + "QUORVTMP", Error);
    std::string LogText = "line one of the scratch log\r\nline two\r\n";
    if (Bytes.size() > 2 * JOURNAL_SLOT_SIZE) {
        const std::string_view Rest = Bytes.substr(2 * JOURNAL_SLOT_SIZE);
        LogText.assign(Rest.substr(0, std::min<size_t>(Rest.size(), 8192)));
    }
    const std::string Log = fuzz::WriteScratchFile("heal/SCRATCH.LOG", LogText);
    const std::string Copy = fuzz::WriteScratchFile("heal/QUORVTMP/SCRATCH.LOG", "head\r\n");
    const FileId_T LogId = FileIdOf(Log);

    std::string Journal(Bytes);
    if (Read.Valid) {
        // The record as read, pointed at the scratch files; written back into
        // both slots, the saved block kept as it came.
        CutJournal_T J = Read.Journal;
        J.LogPath = Log;
        J.Log = LogId;
        if (!J.CopyPath.empty() || J.Stage == CutStage_T::Archiving) {
            J.CopyPath = Copy;
            J.Copy = FileIdOf(Copy);
        }
        const std::string Slot = EncodeJournalSlot(J);
        Journal.resize(std::max(Journal.size(), 2 * JOURNAL_SLOT_SIZE), '\0');
        Journal.replace(0, JOURNAL_SLOT_SIZE, Slot);
        Journal.replace(JOURNAL_SLOT_SIZE, JOURNAL_SLOT_SIZE, Slot);
    }
    const std::string Name = JournalFileName(LogId);
    fuzz::WriteScratchFile("heal/QUORVTMP/" + Name, Journal);

    const std::vector<HealNote_T> Notes =
        HealInterruptedCuts(Dir + "QUORVTMP/", std::chrono::milliseconds(0));
    if (Notes.size() != 1) std::abort();
    const bool SetAside = std::filesystem::exists(Dir + "QUORVTMP/" + Name + ".BAD");
    if (std::filesystem::exists(Dir + "QUORVTMP/" + Name)) std::abort(); // healed or set aside
    if (SetAside) {
        if (!Notes[0].Failed) std::abort();
        if (ReadAll(Log) != LogText) std::abort(); // nothing moved on its word
    }
    if (!Read.Valid && !SetAside) std::abort();
    return 0;
}
